QUIRB [title: "Header test" version: 1.0]
print system/script/title
probe system/script/header
do %header-lower.q
print system/script/title
