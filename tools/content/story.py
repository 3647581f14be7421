# SPDX-License-Identifier: MIT
"""The opening and ending stories, written as CP932 with CR LF line ends.

Opening: one page per line, full-width characters only.
Ending: every line ends in a marker byte that is never shown: "0" an
ordinary line, "1" the walk to the house follows, "2" the credits follow.
"""
import os

OPENING = [
    "森のはずれに、コモレビという女の子がすんでいました。",
    "ある日、森のおくのおばあちゃんから手紙がとどきました。",
    "「やきたてのパイがあるよ。あそびにおいで」",
    "コモレビはまっすぐ前にしか進めない、ふしぎな子です。",
    "左クリックで四角、右クリックで坂道のブロックをおけます。",
    "ブロックで道をつくって、コモレビを森のおくへ！",
]

ENDING = [
    ("森をぬけると、小さな家が見えてきました。", "0"),
    ("えんとつから、あまいパイのにおいがします。", "0"),
    ("まどべで、おばあちゃんが手をふっています。", "0"),
    ("「おばあちゃん、ただいま！」", "1"),
    ("こうして、コモレビの小さな旅はおわりました。", "2"),
]

MAX_CHARS = 30  # 16-pixel text from x = 5 on a 640-pixel screen, with room to spare


def _full_width(line):
    data = line.encode("cp932")
    # every character must take two bytes
    assert len(data) == 2 * len(line), line
    assert len(line) <= MAX_CHARS, (len(line), line)
    return data


def opening_bytes():
    return b"".join(_full_width(p) + b"\r\n" for p in OPENING)


def ending_bytes():
    return b"".join(_full_width(t) + m.encode("ascii") + b"\r\n" for t, m in ENDING)


def build(out):
    os.makedirs(f"{out}/text", exist_ok=True)
    with open(f"{out}/text/opening", "wb") as f:
        f.write(opening_bytes())
    with open(f"{out}/text/ending", "wb") as f:
        f.write(ending_bytes())
