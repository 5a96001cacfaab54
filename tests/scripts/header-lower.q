quirb [Title: %file.q]
print mold system/script/title
probe system/script/header
