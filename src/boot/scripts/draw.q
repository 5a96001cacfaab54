QUIRB [title: "Draw System"]
