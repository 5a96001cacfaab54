QUIRB [title: "QUIRB Internet Protocols"]
