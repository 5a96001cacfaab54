QUIRB [title: "QUIRB Mezzanine Extensions"]
