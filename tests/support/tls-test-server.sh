#!/usr/bin/env bash
# A private test server that takes connections with TLS only
# (require_secure_transport), its certificate made here with openssl and
# signed by a CA of the test's own; a second CA that signed nothing stands
# for a certificate that does not verify. Runs COMMAND under
# scripts/test-db-server.sh with QE_TEST_TLS_CA and QE_TEST_TLS_OTHER_CA
# exported besides its variables.
#
#   tls-test-server.sh COMMAND [ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
certs=$(mktemp -d "${TMPDIR:-/tmp}/qe-test-tls.XXXXXX")
trap 'rm -rf "$certs"' EXIT
chmod 755 "$certs"
cd "$certs"
quiet() { "$@" >/dev/null 2>&1 || { echo "tls-test-server: $* failed" >&2; exit 2; }; }
quiet openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=CA de teste" -keyout ca.key -out ca.pem
quiet openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Outra CA" -keyout other.key -out other.pem
quiet openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout server.key -out server.csr
printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' > server.ext
quiet openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile server.ext \
    -out server.pem
chmod 644 ./*.pem ./*.key
export QE_TEST_TLS_CA=$certs/ca.pem QE_TEST_TLS_OTHER_CA=$certs/other.pem
export QE_TEST_DB_SERVER_OPTIONS="--ssl-ca=$certs/ca.pem --ssl-cert=$certs/server.pem --ssl-key=$certs/server.key --require-secure-transport=ON"
cd "$root"
"$root/scripts/test-db-server.sh" "$@"
