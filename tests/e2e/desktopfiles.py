"""Desktop entries read as a desktop reads them: keys of the [Desktop Entry] group, string
escapes, and the Exec key's quoting and field codes."""

STRING_ESCAPES = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}


def read_entry(path):
    """The keys of the file's [Desktop Entry] group, with their string escapes undone."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                keys[key.strip()] = unescape_string(value.strip())
    return keys


def unescape_string(value):
    out, i = "", 0
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in STRING_ESCAPES:
            out += STRING_ESCAPES[value[i + 1]]
            i += 2
        else:
            out += value[i]
            i += 1
    return out


def exec_arguments(command):
    """The argument list of an Exec value (already string-unescaped), which holds no field
    code but %%. Raises ValueError on what the format forbids."""
    arguments, current, quoted, started, i = [], "", False, False, 0
    while i < len(command):
        c = command[i]
        if c == "%":
            if command[i + 1:i + 2] != "%":
                raise ValueError("field code in %r" % command)
            current, started, i = current + "%", True, i + 2
            continue
        if quoted:
            if c == "\\":
                if command[i + 1:i + 2] not in ('"', "`", "$", "\\"):
                    raise ValueError("bad escape in %r" % command)
                current += command[i + 1]
                i += 2
                continue
            if c == '"':
                quoted = False
            else:
                current += c
        elif c == '"':
            quoted, started = True, True
        elif c == " ":
            if started:
                arguments.append(current)
            current, started = "", False
        elif c in "\t\n'\\><~|&;$*?#()`":
            raise ValueError("reserved character %r outside quotes in %r" % (c, command))
        else:
            current, started = current + c, True
        i += 1
    if quoted:
        raise ValueError("unterminated quote in %r" % command)
    if started:
        arguments.append(current)
    return arguments
