"""Writes scene and prefab JSON the way people read it: short lists and small objects on one
line, everything else indented."""
import json


def _inline(value):
    return json.dumps(value, separators=(", ", ": "), ensure_ascii=False)


def _short(value, width):
    if isinstance(value, (dict, list)):
        text = _inline(value)
        if len(text) > width:
            return None
        # Lists of numbers and small flat objects read best on one line.
        if isinstance(value, list) and all(not isinstance(v, (dict, list)) or _is_flat_list(v) for v in value):
            return text
        if isinstance(value, dict) and all(not isinstance(v, dict) for v in value.values()) and len(value) <= 6:
            return text
        return None
    return _inline(value)


def _is_flat_list(v):
    return isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v)


def dumps(value, indent=0, width=100, lead=0):
    """lead: characters before the value on its first line (the key)."""
    pad = "  " * indent
    short = _short(value, width - len(pad) - lead)
    if short is not None:
        return short
    inner = "  " * (indent + 1)
    if isinstance(value, list):
        items = [inner + dumps(v, indent + 1, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = [inner + json.dumps(k) + ": " + dumps(v, indent + 1, width, len(k) + 4)
             for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def write(path, value):
    with open(path, "w") as f:
        f.write(dumps(value))
        f.write("\n")


def ev(target, kind, call, arg=None):
    """A scene event's listener: call `call` on component `kind` of object `target`."""
    listener = {"target": target, "kind": kind, "call": call}
    if arg is not None:
        listener["arg"] = arg
    return listener
