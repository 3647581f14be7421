#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game for the browser: a folder of static files (page, wasm, glue, data)
# that any web host can serve.
# Usage: scripts/web.sh [--serve [PORT]]
#   build/web/site   the folder to publish
#   --serve          and serve it on 127.0.0.1 (default port 8080)
# SDL2, its libraries, FreeType, libpng and zlib come from Debian's source packages and
# are compiled once into build/web/prefix; later runs reuse them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
web="$root/build/web"
sources="$web/src"
prefix="$web/prefix"
objects="$web/obj"
site="$web/site"
jobs=${KOMOREBI_JOBS:-2}

serve=""
port=8080
case "${1:-}" in
  "") ;;
  --serve) serve=1; port=${2:-8080} ;;
  *) echo "usage: scripts/web.sh [--serve [PORT]]" >&2; exit 2 ;;
esac

as_root() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi; }

# Debian packages: the compiler, the parser emcc's optimiser needs, and the browser the tests drive.
missing=()
for package in emscripten node-acorn chromium python3 fonttools; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if (( ${#missing[@]} > 0 )); then
  echo "Installing: ${missing[*]}"
  as_root apt-get install -y --no-install-recommends "${missing[@]}"
fi
# emcc runs its JavaScript tools with whatever node is first on the PATH; Debian's modules live here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- Sources: Debian's own, through a deb-src entry copied from the machine's apt source ---------
source_packages=(libsdl2 libsdl2-mixer libsdl2-image libsdl2-ttf freetype libpng1.6 zlib)
fetch_sources() {
  mkdir -p "$sources"
  local need=()
  for package in "${source_packages[@]}"; do
    compgen -G "$sources/${package}_*.dsc" >/dev/null || need+=("$package")
  done
  (( ${#need[@]} == 0 )) && return 0
  local codename list
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME}")
  list=$(mktemp -d)
  # The machine's own mirrors, as deb-src; nothing else is added to apt.
  if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    cat /etc/apt/sources.list.d/*.sources | sed -E 's/^Types:.*/Types: deb-src/' >"$list/web.sources"
  fi
  if [[ -f /etc/apt/sources.list ]]; then
    grep -E '^deb ' /etc/apt/sources.list | sed -E 's/^deb /deb-src /' >"$list/web.list" || true
  fi
  local options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$list"
                 -o "Dir::State::Lists=$list/lists" -o "APT::Sandbox::User=root")
  mkdir -p "$list/lists/partial"
  as_root apt-get "${options[@]}" update -qq
  # The release's own versions: a security pocket may have moved on from what its mirror keeps.
  (cd "$sources" && as_root apt-get "${options[@]}" source --download-only -qq \
     "${need[@]/%//$codename}")
  rm -rf "$list"
}

unpack() {  # unpack PACKAGE: prints the folder of its unpacked upstream source
  local package=$1 tarball folder
  tarball=$(compgen -G "$sources/${package}_*.orig.tar.*" | head -1)
  folder="$sources/${package}"
  if [[ ! -d $folder ]]; then
    mkdir -p "$folder.tmp"
    tar -xf "$tarball" -C "$folder.tmp" --strip-components=1
    mv "$folder.tmp" "$folder"
  fi
  echo "$folder"
}

# compile_library NAME FLAGS... -- FILES...: one static library, compiled two files at a time.
compile_library() {
  local name=$1; shift
  local flags=()
  while [[ $1 != -- ]]; do flags+=("$1"); shift; done
  shift
  local out="$objects/$name"
  mkdir -p "$out" "$prefix/lib"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'o="$0/$(echo "$1" | tr / _).o"; [ -f "$o" ] || emcc -c "$1" -o "$o" $2' \
    "$out" {} "${flags[*]}"
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "$out"/*.o
}

build_libraries() {
  local stamp="$prefix/.built-2"
  [[ -f $stamp ]] && return 0
  fetch_sources
  local sdl mixer image ttf freetype png zlib
  sdl=$(unpack libsdl2); mixer=$(unpack libsdl2-mixer); image=$(unpack libsdl2-image)
  ttf=$(unpack libsdl2-ttf); freetype=$(unpack freetype); png=$(unpack libpng1.6); zlib=$(unpack zlib)
  local optimise=(-O2 -DNDEBUG)
  rm -rf "$objects" "$prefix"
  mkdir -p "$prefix/include/SDL2"

  # SDL2: its emscripten configuration header stands in for CMake's checks (about 15 minutes of them).
  cp "$sdl"/include/*.h "$prefix/include/SDL2/"
  local sdl_files=()
  for dir in "" atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file \
             filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten libm loadso/dlopen \
             locale locale/emscripten misc misc/emscripten power power/emscripten render render/software \
             render/opengles2 sensor sensor/dummy stdlib thread thread/generic timer timer/unix video \
             video/emscripten video/yuv2rgb; do
    sdl_files+=("$sdl/src/$dir"/*.c)
  done
  compile_library SDL2 "${optimise[@]}" -I"$sdl/include" -I"$sdl/src" -Wno-deprecated-declarations -- "${sdl_files[@]}"

  compile_library z "${optimise[@]}" -DHAVE_UNISTD_H -- \
    "$zlib"/{adler32,compress,crc32,deflate,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$zlib"/zlib.h "$zlib"/zconf.h "$prefix/include/"

  cp "$png"/scripts/pnglibconf.h.prebuilt "$prefix/include/pnglibconf.h"
  cp "$png"/png.h "$png"/pngconf.h "$prefix/include/"
  compile_library png "${optimise[@]}" -I"$prefix/include" -DPNG_ARM_NEON_OPT=0 -- \
    "$png"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c

  # FreeType with the modules a TrueType font needs; the game draws its text unsmoothed (raster).
  mkdir -p "$objects/ftconfig"
  cat >"$objects/ftconfig/webmodules.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
  compile_library freetype "${optimise[@]}" -DFT2_BUILD_LIBRARY -DFT_CONFIG_OPTION_SYSTEM_ZLIB \
    '-DFT_CONFIG_MODULES_H=<webmodules.h>' -I"$objects/ftconfig" -I"$freetype/include" -I"$prefix/include" -- \
    "$freetype"/src/base/{ftsystem,ftinit,ftdebug,ftbase,ftbbox,ftglyph,ftbitmap,ftstroke,ftsynth,ftmm}.c \
    "$freetype"/src/{truetype/truetype,sfnt/sfnt,raster/raster,smooth/smooth,autofit/autofit,psnames/psnames,gzip/ftgzip}.c
  cp -r "$freetype/include/." "$prefix/include/freetype2/"

  local sdl_include=(-I"$prefix/include/SDL2" -I"$prefix/include")
  compile_library SDL2_ttf "${optimise[@]}" "${sdl_include[@]}" -I"$prefix/include/freetype2" -- "$ttf/SDL_ttf.c"
  cp "$ttf/SDL_ttf.h" "$prefix/include/SDL2/"

  # PNG through stb_image; saving through miniz.
  compile_library SDL2_image "${optimise[@]}" "${sdl_include[@]}" -DLOAD_PNG -DUSE_STBIMAGE -DLOAD_BMP -- \
    "$image"/IMG{,_png,_stb,_bmp,_gif,_jpg,_jxl,_lbm,_pcx,_pnm,_qoi,_svg,_tga,_tif,_webp,_WIC,_xcf,_xpm,_xv,_xxx,_avif}.c
  cp "$image/SDL_image.h" "$prefix/include/SDL2/"

  compile_library SDL2_mixer "${optimise[@]}" "${sdl_include[@]}" -I"$mixer/include" -I"$mixer/src" \
    -I"$mixer/src/codecs" -DMUSIC_WAV -DMUSIC_MP3_DRMP3 -- \
    "$mixer"/src/{mixer,music,utils,effect_position,effect_stereoreverse,effects_internal}.c \
    "$mixer"/src/codecs/{load_aiff,load_voc,mp3utils,music_wav,music_drmp3}.c
  cp "$mixer/include/SDL_mixer.h" "$prefix/include/SDL2/"

  # The licences of what the page ships.
  mkdir -p "$prefix/licences"
  cp "$sdl/LICENSE.txt" "$prefix/licences/SDL2.txt"
  cp "$mixer/LICENSE.txt" "$prefix/licences/SDL2_mixer.txt"
  cp "$mixer/src/codecs/dr_libs/LICENSE" "$prefix/licences/dr_libs.txt"
  cp "$image/LICENSE.txt" "$prefix/licences/SDL2_image.txt"
  cp "$ttf/LICENSE.txt" "$prefix/licences/SDL2_ttf.txt"
  cp "$freetype/LICENSE.TXT" "$prefix/licences/FreeType.txt"
  cp "$freetype/docs/FTL.TXT" "$prefix/licences/FreeType-FTL.txt"
  cp "$png/LICENSE" "$prefix/licences/libpng.txt"
  sed -n '/Copyright (C)/,/madler/p' "$zlib/zlib.h" >"$prefix/licences/zlib.txt"
  touch "$stamp"
}

build_libraries

# --- The font: the desktop's first choice (VL Gothic), cut down to the characters the game can draw ---
make_font() {
  local font=/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf
  local out="$web/font/VL-Gothic-Regular.ttf"
  [[ -f $font ]] || as_root apt-get install -y --no-install-recommends fonts-vlgothic
  mkdir -p "$web/font"
  # Every character of the sources and the data (texts in CP932 or UTF-8), and all of ASCII.
  python3 - "$web/font/characters.txt" <<'PY'
import pathlib, sys
chars = {chr(c) for c in range(0x20, 0x7F)}
for top in ("src", "data"):
    for path in pathlib.Path(top).rglob("*"):
        if not path.is_file() or path.suffix in (".png", ".mp3", ".wav"):
            continue
        raw = path.read_bytes()
        for codec in ("utf-8", "cp932"):
            try:
                chars.update(raw.decode(codec))
                break
            except UnicodeDecodeError:
                pass
chars = sorted(c for c in chars if c.isprintable())
pathlib.Path(sys.argv[1]).write_text("".join(chars), encoding="utf-8")
PY
  if [[ ! -f $out || $web/font/characters.txt -nt $out ]]; then
    pyftsubset "$font" --text-file="$web/font/characters.txt" --output-file="$out" \
      --layout-features='*' --glyph-names --notdef-outline 2>/dev/null
  fi
  font_file=$out
}

# The data in two packages: what the logo and the title need (and the small text files and the
# English overlay, whose presence decides which picture is read) comes with the game; the rest is
# fetched once the first frame is drawn.
later_data=(graph/gamaMain graph/ending graph/etc se/n43.mp3 se/v5.mp3 se/game_over.mp3)
split_data() {
  local first="$web/data-first" later="$web/data-later" digest
  rm -rf "$first.new" "$later.new"
  mkdir -p "$first.new" "$later.new/data/graph" "$later.new/data/se"
  cp -a data "$first.new/data"
  find "$first.new" -name '.*' -prune -exec rm -rf {} +
  for part in "${later_data[@]}"; do
    [[ -e $first.new/data/$part ]] || { echo "scripts/web.sh: data/$part is missing" >&2; exit 1; }
    mv "$first.new/data/$part" "$later.new/data/$part"
  done
  # Whatever the later package lacks comes with the game: every file is in one of the two.
  digest=$(cd "$first.new" && find . -type f -printf '%p %s %T@\n' | sort | sha256sum)
  if [[ ! -f $first/.digest || $(cat "$first/.digest") != "$digest" ]]; then
    rm -f "$web/game/komorebi.js"  # packs the first data again
  fi
  echo "$digest" >"$first.new/.digest"
  rm -rf "$first" "$later"
  mv "$first.new" "$first"
  mv "$later.new" "$later"
  (cd "$later" && python3 /usr/share/emscripten/tools/file_packager.py "$web/komorebi-later.data" \
     --preload data@/game/data --separate-metadata --js-output="$web/komorebi-later.loader.js" >/dev/null)
  mv "$web/komorebi-later.loader.js.metadata" "$web/komorebi-later.json"
  rm -f "$web/komorebi-later.loader.js"
}

build_game() {
  local build="$web/game"
  if ! grep -qxF "KOMOREBI_WEB_DATA:PATH=$web/data-first/data" "$build/CMakeCache.txt" 2>/dev/null; then
    emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOMOREBI_TESTS=OFF \
      -DKOMOREBI_WEB_PREFIX="$prefix" -DKOMOREBI_WEB_FONT="$font_file" -DKOMOREBI_WEB_DATA="$web/data-first/data" \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  fi
  cmake --build "$build" -j"$jobs" --target komorebi
}

write_site() {
  local build="$web/game"
  rm -rf "$site.new"
  mkdir -p "$site.new/licences"
  cp "$build"/komorebi.js "$build"/komorebi.wasm "$build"/komorebi.data "$site.new/"
  cp "$web"/komorebi-later.data "$web"/komorebi-later.json "$site.new/"
  cp src/platform/web/page/index.html src/platform/web/page/page.js src/platform/web/page/page.css "$site.new/"
  cp "$prefix"/licences/* "$site.new/licences/"
  cp LICENSE "$site.new/licences/komorebi.txt"
  cp LICENSES/*.txt "$site.new/licences/"
  cp /usr/share/doc/fonts-vlgothic/copyright "$site.new/licences/VL-Gothic.txt"
  # A page of its own: not every host lists a folder.
  {
    echo '<!doctype html><meta charset="utf-8"><title>Licences</title><h1>Licences</h1><ul>'
    for file in "$site.new"/licences/*.txt; do
      echo "<li><a href=\"$(basename "$file")\">$(basename "$file" .txt)</a></li>"
    done
    echo '</ul>'
  } >"$site.new/licences/index.html"
  rm -rf "$site"
  mv "$site.new" "$site"
}

make_font
split_data
build_game
write_site
echo "The web edition is in $site"

if [[ -n $serve ]]; then
  echo "Serving it on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
