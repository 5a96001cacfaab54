QUIRB [title: "View Desktop"]
