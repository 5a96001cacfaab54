QUIRB [Title: "launch/quit ends this interpreter once the new one is started"]
random/seed now/precise
tmp: rejoin [%/tmp/quirb-os-launch-quit- random 1000000000 "/"]
make-dir tmp
child: join tmp %child.q
; The new interpreter cleans up after itself: this one is gone by then.
write child rejoin ["QUIRB [] print {child ran} delete " mold child " delete " mold tmp]
print "parent before"
launch/quit child
print "parent after"
