QUIRB [title: "trim in every mode"]

s: "  a b  "
probe same? s trim s
probe s
probe trim/head "  a  "
probe trim/tail "  a  "
probe trim/head/tail "^- a ^/"
probe trim "^-^/ ^M"
probe trim ""
t: next "  a  "
trim t
probe head t
probe trim/all " a b^-c "
probe trim/with "a-b-c" "-"
probe trim/with "a-b c" #"-"
probe trim/with "a.b,c" next ".,"
probe trim/all/head "  a b "
; /with with /head or /tail removes its characters (and whitespace) from those ends only
probe trim/with/head "--a-b--" "-"
probe trim/with/tail "--a-b--" #"-"
probe trim/with/head/tail " -a- b- " "-"
probe trim/with/tail next "x-a-x" "x"
probe trim/lines "  a^/  b  "
probe trim/lines "^/^/"
probe trim/lines "a^-^-b^M^/c"
probe trim/auto "    a^/      b^/    c^/"
probe trim/auto "^/  ^/  x^/ y^/^/    z"
probe trim/auto "^-a^/^-^-b"
probe trim/auto "   "
probe trim/auto "a^/  b"
probe trim/auto/lines "  a^/  b"
probe trim [" a "]
probe trim %file
probe trim 5
