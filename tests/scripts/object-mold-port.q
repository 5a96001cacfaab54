QUIRB [title: "molding and forming a port object"]
; a port writes its fixed field list (missing ones as none) and never its own extra fields
pt: make object! [extra: 1 host: "h" scheme: 'tcp __port: true]
probe pt
print pt
