; Every word the boot scripts promise is defined after start-up.
words: [ on off yes no zero view? link? quirb-view? quirb-link? quirb-pro? quirb-encap?
    quirb-command? net-watch null backspace bs tab newline newpage slash backslash escape cr lf
    crlf QUIRB q min max abs empty? throw-on-error func function does has context probe ?? sign?
    as-pair mod modulo round component? boot-list queue-boot free-boot usage about set-net bind?
    funct closure to-function closure! closure? to-closure apply cause-error throw-error offset?
    found? append repend join rejoin ajoin reform remold charset array replace move swap extract
    alter first+ last? take map-each collect collect-words forall forskip for forever ! ++ --
    also quote true? default attempt resolve dispatch info? exists? size? modified? dir? echo
    what-dir change-dir list-dir rename clean-path split-path delete dirize undirize make-dir
    delete-dir suffix? ls pwd rm cd more in-dir to-relative-file input ask confirm dump-obj ?
    help upgrade source what dt delta-time speed? ascii? latin1? utf? invalid-utf? deline enline
    build-tag build-markup decode-cgi read-cgi write-user save-user set-user-name link-app?
    protect-system xml-language parse-xml map! map? to-map get-path! get-path? to-get-path
    typeset! typeset? to-typeset any-path! any-path? any-object! any-object? scalar! scalar?
    immediate! internal! reflect spec-of body-of words-of values-of types-of title-of assert
    cvs-date cvs-version do-boot cp copy* net-error net-utils to-itime to-idate header-rules
    parse-header-date Root-Protocol mail-list-rules parse-email-addrs import-email send resend
    build-attach-body view-root init-view-system show hide size-text textinfo offset-to-caret
    caret-to-offset local-request-file rgb-to-hsv hsv-to-rgb black coal gray pewter silver snow
    white blue green cyan red yellow magenta navy leaf teal maroon olive purple orange oldrab
    brown coffee sienna crimson violet brick pink gold tan beige ivory linen khaki wheat aqua
    forest water papaya sky mint yello base-color svv svvf svvc screen-offset? win-offset? span?
    confine inside? outside? within? brightness? overlap? edge-size? viewed? insert-event-func
    remove-event-func find-window in-window? inform scroll-para dump-pane dump-face center-face
    flag-face deflag-face flag-face? clear-fields read-net path-thru exists-thru? read-thru
    load-thru do-thru launch-thru request-download find-key-face do-face do-face-alt ctx-text
    set-face get-face clear-face reset-face scroll-face resize-face ctx-access load-stock
    load-stock-block req-funcs req-file req-dir alive? dbug user-prefs suffix-map ctx-prefs
    link-relative-path ctx-edit editor ctx-emailer desktop ]
missing: copy []
foreach word words [unless value? word [append missing word]]
print ["missing:" mold missing]
print [object? system/words/system same? :q :quit]
