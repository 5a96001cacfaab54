QUIRB [title: "Countdown example"]
do %../../examples/countdown.q
