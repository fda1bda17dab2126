# Sourced by the end-to-end scripts: a display of our own. Xvfb picks a free number and tells
# it on a pipe in WORK; sets XVFB_PID (for the script's cleanup) and exports DISPLAY. Needs the
# script's `fail`.
#
#   start_display WORK
start_display() {
    mkfifo "$1/display"
    Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$1/display" >"$1/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local number=""
    read -r -t 20 number <"$1/display" || true
    [ -n "$number" ] || fail "Xvfb gave no display number: $(cat "$1/xvfb.log")"
    export DISPLAY=":$number"
}
