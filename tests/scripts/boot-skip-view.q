; Without the desktop script its words are missing, and the earlier definitions stay.
print [value? 'black value? 'view function? :unview native? :alert]
