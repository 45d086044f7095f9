#!/usr/bin/env bash
# Puts the editor's four fonts into resources/fonts, where the build embeds
# them: three Inter cuts from Debian's fonts-inter, and Poppins Bold from the
# npm package @fontsource/poppins (its latin WOFF2 turned back into TrueType).
# The npm package is pinned and checked against its known digest; it is kept
# in a cache folder, never in the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."

fonts=resources/fonts
inter=/usr/share/fonts/opentype/inter
poppins_version=5.2.7
poppins_sha512=6uQyPmseo4FgI97WIhA4yWRlNaoLk4vSDK/PyRwdqqZb5zAEuc+Kunt8JTMcsHYUEGYBtN15SNkMajMdqUSUmg==

mkdir -p "$fonts"

for name in Inter-Bold.otf Inter-SemiBold.otf InterDisplay-Black.otf; do
    if [ ! -s "$fonts/$name" ]; then
        cp "$inter/$name" "$fonts/$name"
    fi
done

if [ ! -s "$fonts/Poppins-Bold.ttf" ]; then
    cache="${XDG_CACHE_HOME:-$HOME/.cache}/brixolan-fonts"
    tarball="$cache/fontsource-poppins-$poppins_version.tgz"
    mkdir -p "$cache"

    if [ ! -s "$tarball" ]; then
        (cd "$cache" && npm pack --silent "@fontsource/poppins@$poppins_version" >/dev/null)
    fi

    digest=$(openssl dgst -sha512 -binary "$tarball" | base64 -w0)
    if [ "$digest" != "$poppins_sha512" ]; then
        rm -f "$tarball"
        echo "fetch-fonts: @fontsource/poppins@$poppins_version does not match its known digest" >&2
        exit 1
    fi

    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    tar -xzf "$tarball" -C "$work" package/files/poppins-latin-700-normal.woff2
    cp "$work/package/files/poppins-latin-700-normal.woff2" "$work/Poppins-Bold.woff2"
    woff2_decompress "$work/Poppins-Bold.woff2" >/dev/null
    mv "$work/Poppins-Bold.ttf" "$fonts/Poppins-Bold.ttf"
fi
