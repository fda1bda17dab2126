#!/usr/bin/env bash
# The nginx site of docs/ (docs/deploy.md) passes `nginx -t`, with a
# throw-away certificate and every path moved into a temporary directory.
# Skipped (passes) when nginx is not installed; XIYOU_NGINX names another binary.
#
#   tests/e2e/nginx_site.sh BUILD_DIR
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
unset NGINX  # nginx reads it as inherited sockets
nginx_bin="${XIYOU_NGINX:-$(command -v nginx || true)}"
if [[ -z $nginx_bin ]]; then
    echo "nginx_site: skipped: nginx is not installed"
    exit 0
fi
command -v openssl >/dev/null || { echo "nginx_site: skipped: no openssl"; exit 0; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=game.example.org \
    -keyout "$dir/privkey.pem" -out "$dir/fullchain.pem" 2>/dev/null
sed -e "s#/etc/letsencrypt/live/game.example.org#$dir#g" \
    -e "s#/etc/nginx/snippets/#$dir/#g" \
    -e "s#/var/log/nginx/#$dir/#g" \
    "$ROOT/docs/nginx-xiyou.conf" >"$dir/site.conf"
cp "$ROOT/docs/nginx-xiyou-proxy.conf" "$dir/xiyou-proxy.conf"
cat >"$dir/nginx.conf" <<CONF
pid $dir/nginx.pid;
error_log $dir/error.log;
events {}
http {
    client_body_temp_path $dir/body;
    proxy_temp_path $dir/proxy;
    fastcgi_temp_path $dir/fastcgi;
    uwsgi_temp_path $dir/uwsgi;
    scgi_temp_path $dir/scgi;
    include $dir/site.conf;
}
CONF
# The site must not log query strings (the password is one).
if grep -E '^\s*log_format.*\$request[^_]' "$ROOT/docs/nginx-xiyou.conf"; then
    echo "nginx_site: FAIL: the log format writes \$request (its query string)" >&2
    exit 1
fi
"$nginx_bin" -t -p "$dir" -e "$dir/error.log" -c "$dir/nginx.conf"
echo "nginx_site: the site passes nginx -t"
