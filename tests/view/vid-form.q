QUIRB [title: "Form example"]
do %../../examples/form.q
