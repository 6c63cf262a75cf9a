# Sourced: starts a private Xvfb when no X display is reachable and exports
# DISPLAY; the server ends with the shell that sourced this.
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    # The server picks a free display number itself and writes it once it
    # accepts connections, so runs started side by side never share one.
    ZM_XVFB_FD_FILE=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$ZM_XVFB_FD_FILE" >/dev/null 2>&1 &
    ZM_XVFB_PID=$!
    trap 'kill $ZM_XVFB_PID 2>/dev/null' EXIT
    for _ in $(seq 100); do
        [ -s "$ZM_XVFB_FD_FILE" ] || ! kill -0 "$ZM_XVFB_PID" 2>/dev/null && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n 1 "$ZM_XVFB_FD_FILE")"
    rm -f "$ZM_XVFB_FD_FILE"
    unset ZM_XVFB_FD_FILE
fi
