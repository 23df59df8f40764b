# The benchmarks' user: a home folder with files and folders of many kinds and 51 links to
# them, the bar's maximum. Sourced by bench/soak.py (and fit for bench/run.sh):
#
#   source bench/fixture.sh; make_fixture HOME_FOLDER > links   # prints the 51 paths
#
# Needs bash; writes only under HOME_FOLDER.

# Files and folders of many kinds, as a user's links would name them; prints the 51 paths.
make_fixture() {
    local home=$1 f
    mkdir -p "$home"/{Documents,Downloads,Music,Pictures,Videos,Desktop,projects,"Photos 2023",backup.old,bin}
    mkdir -p "$home/.local/share/applications"
    local apps=$home/.local/share/applications
    local entry
    for entry in "terminal:Terminal:utilities-terminal" "editor:Text Editor:accessories-text-editor" \
        "files:Files:system-file-manager" "calculator:Calculator:accessories-calculator" \
        "game:Old Game:no-such-icon-anywhere"; do
        IFS=: read -r f name icon <<<"$entry"
        printf '[Desktop Entry]\nType=Application\nName=%s\nExec=true\nIcon=%s\n' "$name" "$icon" >"$apps/$f.desktop"
    done
    cp /usr/share/icons/Adwaita/32x32/legacy/web-browser-symbolic.symbolic.png "$home/Pictures/browser.png" 2>/dev/null ||
        printf '\x89PNG\r\n\x1a\n' >"$home/Pictures/browser.png"
    printf '[Desktop Entry]\nType=Application\nName=Browser\nExec=true\nIcon=%s\n' "$home/Pictures/browser.png" >"$home/Desktop/browser.desktop"

    printf '#!/bin/sh\necho backing up\n' >"$home/bin/run-backup.sh"
    printf '#!/usr/bin/env python3\nprint("hello")\n' >"$home/bin/start.py"
    cp /usr/bin/true "$home/bin/tool"
    chmod +x "$home/bin/run-backup.sh" "$home/bin/start.py" "$home/bin/tool"

    local d=$home/Documents
    printf '%%PDF-1.4\n%%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%%%EOF\n' >"$d/report.pdf"
    printf 'PK\x03\x04' >"$d/letter.odt"
    printf 'PK\x03\x04' >"$d/budget.xlsx"
    printf 'PK\x03\x04' >"$d/slides.pptx"
    printf 'PK\x03\x04' >"$d/thesis.docx"
    printf 'shopping: bread, milk\n' >"$d/notes.txt"
    printf '# Notes\n' >"$d/README.md"
    printf 'a,b,c\n1,2,3\n' >"$d/data.csv"
    printf '{"a": 1}\n' >"$d/config.json"
    printf '<?xml version="1.0"?>\n<feed/>\n' >"$d/feed.xml"
    local p=$home/projects
    printf '<!DOCTYPE html>\n<html><body></body></html>\n' >"$p/page.html"
    printf 'body { color: red; }\n' >"$p/style.css"
    printf 'console.log(1);\n' >"$p/app.js"
    printf 'int main(void) { return 0; }\n' >"$p/main.c"
    printf 'int main() { return 0; }\n' >"$p/main.cpp"
    printf '#pragma once\n' >"$p/util.h"
    printf 'print("hi")\n' >"$p/script.py"
    printf 'all:\n\ttrue\n' >"$p/Makefile"
    local pic=$home/Pictures
    printf '\xff\xd8\xff\xe0\x00\x10JFIF\x00' >"$pic/photo.jpg"
    printf '\x89PNG\r\n\x1a\n' >"$pic/picture.png"
    printf '<svg xmlns="http://www.w3.org/2000/svg"/>\n' >"$pic/drawing.svg"
    printf 'GIF89a' >"$pic/image.gif"
    printf 'ID3\x03\x00' >"$home/Music/song.mp3"
    printf 'OggS' >"$home/Music/sound.ogg"
    printf 'RIFF\x24\x00\x00\x00WAVEfmt ' >"$home/Music/voice.wav"
    printf '\x00\x00\x00\x18ftypmp42' >"$home/Videos/movie.mp4"
    printf '\x1a\x45\xdf\xa3' >"$home/Videos/clip.mkv"
    local dl=$home/Downloads
    printf 'PK\x03\x04' >"$dl/archive.zip"
    printf '\x1f\x8b\x08\x00' >"$dl/backup.tar.gz"
    printf '!<arch>\ndebian-binary   ' >"$dl/package.deb"
    : >"$dl/disk.iso"
    printf '\x00\x01\x00\x00' >"$dl/font.ttf"

    # 10 folders, 6 desktop entries, 3 programs, 32 files: 51 links, the bar's maximum.
    printf '%s\n' "$home" "$home/Documents" "$home/Downloads" "$home/Music" "$home/Pictures" \
        "$home/Videos" "$home/Desktop" "$home/projects" "$home/Photos 2023" "$home/backup.old" \
        "$apps/terminal.desktop" "$apps/editor.desktop" "$apps/files.desktop" \
        "$apps/calculator.desktop" "$apps/game.desktop" "$home/Desktop/browser.desktop" \
        "$home/bin/run-backup.sh" "$home/bin/start.py" "$home/bin/tool" \
        "$d"/{report.pdf,letter.odt,budget.xlsx,slides.pptx,thesis.docx,notes.txt,README.md,data.csv,config.json,feed.xml} \
        "$p"/{page.html,style.css,app.js,main.c,main.cpp,util.h,script.py,Makefile} \
        "$pic"/{photo.jpg,picture.png,drawing.svg,image.gif} \
        "$home/Music"/{song.mp3,sound.ogg,voice.wav} "$home/Videos"/{movie.mp4,clip.mkv} \
        "$dl"/{archive.zip,backup.tar.gz,package.deb,disk.iso,font.ttf}
}
