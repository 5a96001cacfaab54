; input, ask and confirm read lines from standard input; input gives none at its end.
probe input
probe ask "Name? "
probe confirm "Sure? "
probe confirm "Sure? "
probe confirm/with "Go? " ["go" "stop"]
probe input
