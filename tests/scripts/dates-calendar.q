QUIRB [Title: "Calendar fields and the clock"]

; calendar edges: the day before the epoch, a leap day, weekdays around day 0
d: 31-Dec-1969
print [d/year d/month d/day d/weekday d/yearday subtract d 1-Jan-1970]
d: 1-Jan-1970
print [d/weekday d/yearday add d 4 d/weekday = 4]
d: 5-Jan-1970
print [d/weekday]
d: 29-Feb-2000
print [d/yearday add d 1 subtract d 1 subtract 1-Mar-2000 1-Jan-1970 first d second d third d]
d: 31-Dec-2020
print [d/yearday d/weekday add d 1]
d: 1-Mar-1900
print [subtract d 1 d/weekday]

; now: the shape of each refinement
d: now
print [date? d time? d/time time? d/zone zero? (third d/time) - (round third d/time)]
print [integer? now/year integer? now/month integer? now/day integer? now/weekday integer? now/yearday]
m: now/month w: now/weekday y: now/yearday md: now/day
print [m >= 1 m <= 12 w >= 1 w <= 7 y >= 1 y <= 366 md >= 1 md <= 31]
print [now/utc/zone = 0:00 time? now/zone time? now/time date? now/date]
dd: now/date
print [none? dd/time dd/zone = 0:00]
t: now/precise/time
print [time? t zero? (third t) - (round third t) t >= 0:00 t < 24:00]
u: now/utc
print [u/zone = 0:00 d <= u (u - 1:00) < d d/zone = now/zone]
