QUIRB [Title: "Path helpers and local-form converters"]

; Each case prints its code, "==" and the molded result.
cases: [
    [clean-path %/c/a/../b/./c]
    [clean-path %/a/b/..]
    [clean-path %//a///b/]
    [clean-path %/]
    [clean-path %/../..]
    [clean-path %/x/y/../../..]
    [clean-path "/s/./t/"]
    [clean-path skip %/a/b 2]
    [clean-path 42]
    [split-path %a/b/c.txt]
    [split-path %file.txt]
    [split-path %a/b/]
    [split-path %/]
    [split-path %]
    [split-path "x/y"]
    [split-path skip %a/b/c 2]
    [split-path 42]
    [dirize %a]
    [dirize %a/]
    [dirize %]
    [dirize "a"]
    [dirize http://h.example/p]
    [dirize skip %ab 1]
    [dirize 42]
    [suffix? %a.b/c]
    [suffix? %x.tar.gz]
    [suffix? %noext]
    [suffix? %a/b.txt]
    [suffix? %.hidden]
    [suffix? "s.q"]
    [suffix? http://h.example/p.html]
    [suffix? %a.]
    [suffix? 42]
    [to-local-file %a/b]
    [to-local-file %/c/d]
    [to-local-file "x/y"]
    [to-local-file skip %a/b 2]
    [to-local-file 7]
    [to-quirb-file "a\b"]
    [to-quirb-file "/c/d"]
    [to-quirb-file %e/f]
    [to-quirb-file 7]
]
foreach c cases [print [mold c "==" mold do c]]

; A relative path is cleaned against the working directory.
cwd: clean-path %.
print [
    #"/" = first cwd
    #"/" <> last cwd
    (clean-path %x/../y) = join cwd %/y
    (clean-path %./x/) = join cwd %/x
    file? clean-path "q"
]

; The results are new values: changing them leaves the argument alone.
f: %a/b
append dirize f "c"
append to-local-file f "c"
append first split-path f "c"
probe f
