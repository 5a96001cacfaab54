QUIRB [title: "startup"]
