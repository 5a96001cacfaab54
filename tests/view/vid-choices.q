QUIRB [title: "Choices example"]
do %../../examples/choices.q
