QUIRB [title: "View and VID"]
