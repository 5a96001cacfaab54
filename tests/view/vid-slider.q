QUIRB [title: "Slider example"]
do %../../examples/slider.q
