QUIRB [title: "Sound port and WAVE data"]
; The disk audio driver writes the samples it plays to a file instead of a sound card.
do reduce [to-word "random/seed" to-integer now/time]
stem: rejoin [%/tmp/quirb-proto-sound- random 1000000000 "-"]
set-env "SDL_DISKAUDIOFILE" to-local-file played: join stem %played.raw

print "-- WAVE data"
; 1000 samples a second, one channel, 8 bits. A LIST chunk of odd size (one pad byte) comes
; before "fmt ", and the data chunk claims 12 bytes where only 10 are left.
wav: #{
    52494646 30000000 57415645
    4C495354 03000000 616263 00
    666D7420 10000000 0100 0100 E8030000 E8030000 0100 0800
    64617461 0C000000 80818283848586878889
}
s: load wav
print [s/type s/rate s/channels s/bits s/volume mold s/data]
write/binary wav-file: join stem %sample.wav wav
s2: load wav-file
print [s2/rate s2/bits mold s2/data]
delete wav-file

print "-- the sound port"
p: open sound://
print [type? p p/scheme mold p/state]
; 1600 bytes at 8000 samples of 16 bits a second last 100 ms.
samples: copy #{}
loop 400 [append samples #{0100FEFF}]
insert p make object! [type: 'sound rate: 8000 channels: 1 bits: 16 volume: 0.5 data: samples]
print [p/state same? p/data samples]
wait p
close p
print mold p/state
; The samples as they were, with nothing but silence (zero bytes) before and after them.
out: read/binary played
start: find out samples
silence?: func [bytes] [bytes = head insert/dup copy #{} #{00} length? bytes]
print [found? start silence? copy/part out start mold copy/part skip start 1600 4]
delete played

print "-- WAVE bytes inserted into the port, and sounds without channels or bits"
insert p wav
print [p/state mold p/data]
; channels 1 and bits 16 stand in: 200 bytes at 1000 samples a second last 100 ms.
insert p make object! [rate: 1000 data: head insert/dup copy #{} #{00} 200]
print p/state
close p
print mold p/state
; Bytes that are no WAVE file, and objects without data, leave the port as it was.
insert p #{00010203}
insert p make object! [rate: 8000]
print mold p/state
close p
if exists? played [delete played]
