QUIRB [title: "Graphics"]
