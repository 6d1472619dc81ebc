#!/usr/bin/env python3
"""Turns docs/manual/manual.txt into the manual pages, the README's
picaro-cli reference and the shell completions, so that they cannot drift.

    genera.py man PAGINA SALIDA       troff page (picaro, picaro-cli)
    genera.py readme README.md        rewrites the reference block in place
    genera.py comprueba README.md     fails if the block is not the generated one
    genera.py bash SALIDA | zsh SALIDA
    genera.py ayuda PICARO-CLI        fails if --help and the manual name
                                      different options or commands

The source's format is described at the top of manual.txt.
"""
import re
import subprocess
import sys
from pathlib import Path

FUENTE = Path(__file__).with_name("manual.txt")
INICIO = "<!-- Referencia generada desde docs/manual/manual.txt: no la edite aquí -->"
FIN = "<!-- Fin de la referencia generada -->"


class Bloque:
    def __init__(self, tipo, texto="", **extra):
        self.tipo = tipo  # seccion, sub, parrafo, lista, codigo, orden, opcion
        self.texto = texto
        self.__dict__.update(extra)


class Pagina:
    def __init__(self, nombre, seccion, fecha, titulo):
        self.nombre, self.seccion, self.fecha, self.titulo = nombre, seccion, fecha, titulo
        self.bloques = []


def lee():
    paginas = {}
    pagina = None
    lineas = FUENTE.read_text(encoding="utf-8").split("\n")
    i = 0

    def sigue(desde, sangria):
        """Lines that continue a block: indented by `sangria`, up to a blank line."""
        cuerpo = []
        j = desde
        while j < len(lineas) and lineas[j].startswith(" " * sangria) and lineas[j].strip():
            cuerpo.append(lineas[j].strip())
            j += 1
        return cuerpo, j

    while i < len(lineas):
        l = lineas[i]
        if not l.strip() or l.startswith("%"):
            i += 1
            continue
        if l.startswith("@pagina "):
            m = re.fullmatch(r'@pagina (\S+) (\d) (\S+) "(.*)"', l)
            pagina = Pagina(*m.groups())
            paginas[pagina.nombre] = pagina
            i += 1
        elif l.startswith("=== "):
            pagina.bloques.append(Bloque("sub", l[4:].strip()))
            i += 1
        elif l.startswith("== "):
            titulo = l[3:].strip()
            readme = titulo.endswith("{readme}")
            titulo = titulo.removesuffix("{readme}").strip()
            pagina.bloques.append(Bloque("seccion", titulo, readme=readme))
            i += 1
        elif l.startswith("    "):
            codigo = []
            while i < len(lineas) and (lineas[i].startswith("    ") or not lineas[i].strip()):
                codigo.append(lineas[i][4:])
                i += 1
            while codigo and not codigo[-1].strip():
                codigo.pop()
            pagina.bloques.append(Bloque("codigo", "\n".join(codigo)))
        elif l.startswith("- "):
            cuerpo, i = sigue(i + 1, 2)
            pagina.bloques.append(Bloque("lista", " ".join([l[2:].strip()] + cuerpo)))
        elif l.startswith("@orden "):
            # @orden asm | asm: the command and what its file completes to
            partes = [p.strip() for p in l[len("@orden "):].split("|")]
            cuerpo, i = sigue(i + 1, 2)
            pagina.bloques.append(Bloque("orden", " ".join(cuerpo), nombre=partes[0],
                                         completa=partes[1] if len(partes) > 1 else "fichero"))
        elif l.startswith("@opcion "):
            # @opcion -m MODELO | asm dis | modelo
            partes = [p.strip() for p in l[len("@opcion "):].split("|")]
            firma = partes[0].split()
            cuerpo, i = sigue(i + 1, 2)
            pagina.bloques.append(Bloque(
                "opcion", " ".join(cuerpo), nombre=firma[0], valor=" ".join(firma[1:]),
                ordenes=partes[1].split() if len(partes) > 1 else [],
                completa=partes[2] if len(partes) > 2 else ""))
        elif l.startswith("@"):
            sys.exit(f"{FUENTE.name}:{i + 1}: directiva desconocida: {l}")
        else:
            cuerpo = []
            while i < len(lineas) and lineas[i].strip() and not re.match(r"(@|== |=== |- |    )", lineas[i]):
                cuerpo.append(lineas[i].strip())
                i += 1
            pagina.bloques.append(Bloque("parrafo", " ".join(cuerpo)))
    return paginas


# --- troff -------------------------------------------------------------------

def escapa(texto, codigo=False):
    t = texto.replace("\\", "\\e")
    if codigo:
        t = t.replace("-", "\\-")
    # Only ASCII in the page: it renders the same with or without preconv.
    return "".join(c if ord(c) < 128 else "\\[u%04X]" % ord(c) for c in t)


def enlinea(texto):
    """`code` in bold, *word* in italics; the rest escaped."""
    fuera = []
    for trozo in re.split(r"(`[^`]+`|\*[^*\s][^*]*\*)", texto):
        if trozo.startswith("`") and trozo.endswith("`") and len(trozo) > 1:
            fuera.append("\\fB" + escapa(trozo[1:-1], True) + "\\fR")
        elif trozo.startswith("*") and trozo.endswith("*") and len(trozo) > 2:
            fuera.append("\\fI" + escapa(trozo[1:-1]) + "\\fR")
        else:
            fuera.append(escapa(trozo))
    return "".join(fuera)


def lineastroff(texto, ancho=78):
    """A paragraph in source lines of at most `ancho` bytes (troff fills them
    again), none of which troff would read as a request."""
    lineas = parte(enlinea(texto), ancho)
    return ["\\&" + l if l.startswith((".", "'")) else l for l in lineas]


def parte(texto, ancho=78):
    """Breaks a paragraph into source lines (troff fills them again)."""
    palabras, lineas, actual = texto.split(" "), [], ""
    for p in palabras:
        if actual and len(actual) + 1 + len(p) > ancho:
            lineas.append(actual)
            actual = p
        else:
            actual = f"{actual} {p}" if actual else p
    if actual:
        lineas.append(actual)
    return lineas


def firma_troff(b):
    t = "\\fB" + escapa(b.nombre, True) + "\\fR"
    return t + (" \\fI" + escapa(b.valor) + "\\fR" if b.valor else "")


def man(pagina):
    nombre = escapa(pagina.nombre.upper(), True)
    f = [f'.TH {nombre} {pagina.seccion} {pagina.fecha} "Picaro" "{escapa(pagina.titulo)}"']
    # Spanish words, English hyphenation rules: no hyphenation.
    f.append(".nh")
    # man-db and lintian read the name line as it stands.
    f.append(".\\\" Generated from docs/manual/manual.txt by docs/manual/genera.py: edit that file.")
    for b in pagina.bloques:
        if b.tipo == "seccion":
            f.append(".SH " + escapa(b.texto.upper()))
        elif b.tipo == "sub":
            f.append(".SS " + escapa(b.texto))
        elif b.tipo == "parrafo":
            f.append(".PP")
            f += lineastroff(b.texto)
        elif b.tipo == "lista":
            f.append(".IP \\(bu 2")
            f += lineastroff(b.texto)
        elif b.tipo == "codigo":
            f += [".PP", ".RS 4", ".nf"]
            f += ["\\&" + escapa(l, True) for l in b.texto.split("\n")]
            f += [".fi", ".RE"]
        elif b.tipo == "orden":
            f += [".TP", "\\fB" + escapa(b.nombre) + "\\fR"]
            f += lineastroff(b.texto)
        elif b.tipo == "opcion":
            f += [".TP", firma_troff(b)]
            texto = b.texto
            if b.ordenes:
                texto += " Órdenes: " + ", ".join(f"`{o}`" for o in b.ordenes) + "."
            f += lineastroff(texto)
    salida = "\n".join(f) + "\n"
    # A section starts a paragraph by itself.
    salida = re.sub(r"^(\.S[HS] .*\n)\.PP\n", r"\1", salida, flags=re.M)
    # The name line as whatis reads it: "picaro \- ...", with no paragraph.
    return re.sub(r"\.SH NOMBRE\n(\S+) - ", lambda m: ".SH NOMBRE\n" + m.group(1).replace("-", "\\-") + " \\- ",
                  salida)


# --- README ------------------------------------------------------------------

def readme(paginas):
    f = [INICIO, ""]
    dentro = False
    for b in paginas["picaro-cli"].bloques:
        if b.tipo == "seccion":
            dentro = b.readme
            # The synopsis opens the section, under its own heading.
            if dentro and b.texto != "SINOPSIS":
                f += ["### " + b.texto[0] + b.texto[1:].lower(), ""]
            continue
        if not dentro:
            continue
        if b.tipo == "sub":
            f += ["#### " + b.texto, ""]
        elif b.tipo == "parrafo":
            f += parte(b.texto, 96) + [""]
        elif b.tipo == "lista":
            l = parte("- " + b.texto, 96)
            f += [l[0]] + ["  " + x for x in l[1:]] + [""]
        elif b.tipo == "codigo":
            f += ["    " + x if x else "" for x in b.texto.split("\n")] + [""]
        elif b.tipo in ("orden", "opcion"):
            nombre = f"`{b.nombre}`" if b.tipo == "orden" else f"`{(b.nombre + ' ' + b.valor).strip()}`"
            if b.tipo == "opcion" and b.ordenes:
                nombre += " (" + ", ".join(b.ordenes) + ")"
            l = parte(f"- {nombre}: {b.texto}", 96)
            f += [l[0]] + ["  " + x for x in l[1:]]
            f.append("")
    while f[-1] == "":
        f.pop()
    # Items of one list stay together.
    juntas = []
    for n, linea in enumerate(f):
        if linea == "" and 0 < n < len(f) - 1 and f[n + 1].startswith("- ") and \
                f[n - 1].startswith(("- ", "  ")):
            continue
        juntas.append(linea)
    return "\n".join(juntas + ["", FIN]) + "\n"


def bloque_readme(ruta):
    texto = Path(ruta).read_text(encoding="utf-8")
    a, b = texto.find(INICIO), texto.find(FIN)
    if a < 0 or b < a:
        sys.exit(f"{ruta}: no tiene las marcas de la referencia de picaro-cli")
    return texto, a, b + len(FIN) + 1


# --- completion --------------------------------------------------------------

MODELOS = "16C54 16C55 16C56 16C57 16C58 12C508 12C509"
# What each kind of value completes to: a file pattern or a word list.
EXTENSIONES = {"asm": "asm", "hex": "hex", "programa": "@(asm|hex)", "prueba": "prueba",
               "estimulo": "txt", "vcd": "vcd", "xml": "xml", "lst": "lst", "placa": "placa",
               "info": "info"}


def opciones_de(paginas):
    ops = [b for b in paginas["picaro-cli"].bloques if b.tipo == "opcion"]
    ordenes = [b for b in paginas["picaro-cli"].bloques if b.tipo == "orden"]
    return ops, ordenes


def bash(paginas):
    ops, ordenes = opciones_de(paginas)
    nombres = " ".join(o.nombre for o in ordenes)
    f = ["# bash completion for picaro-cli (generated from docs/manual/manual.txt)",
         "_picaro_cli() {",
         "    local cur prev orden i",
         "    _init_completion || return",
         f'    local ordenes="{nombres}"',
         "    orden=",
         "    for ((i = 1; i < cword; i++)); do",
         '        case ${words[i]} in',
         f'            {"|".join(o.nombre for o in ordenes)}) orden=${{words[i]}}; break ;;',
         "        esac",
         "    done",
         "    case $prev in"]
    for o in ops:
        if not o.valor:
            continue
        c = o.completa
        if c == "modelo":
            accion = f'COMPREPLY=($(compgen -W "{MODELOS}" -- "$cur"))'
        elif c in EXTENSIONES:
            accion = f"_filedir '{EXTENSIONES[c]}'"
        elif c == "fichero":
            accion = "_filedir"
        else:
            accion = ""
        f.append(f"        {o.nombre}) {accion}; return ;;" if accion else f"        {o.nombre}) return ;;")
    f += ["    esac",
          '    if [[ -z $orden ]]; then',
          '        COMPREPLY=($(compgen -W "$ordenes --help --version" -- "$cur"))',
          "        return",
          "    fi",
          '    if [[ $cur == -* ]]; then',
          "        local opciones",
          "        case $orden in"]
    for orden in ordenes:
        suyas = [o.nombre for o in ops if orden.nombre in o.ordenes]
        f.append(f'            {orden.nombre}) opciones="{" ".join(suyas + ["--help"])}" ;;')
    f += ["        esac",
          '        COMPREPLY=($(compgen -W "$opciones" -- "$cur"))',
          "        return",
          "    fi",
          "    case $orden in"]
    for orden in ordenes:
        f.append(f"        {orden.nombre}) _filedir '{EXTENSIONES[orden.completa]}' ;;")
    f += ["    esac",
          "} &&",
          "    complete -F _picaro_cli picaro-cli"]
    return "\n".join(f) + "\n"


def zsh(paginas):
    ops, ordenes = opciones_de(paginas)

    def patron(c):
        e = EXTENSIONES.get(c, "")
        if c == "programa":
            return "_files -g '*.(asm|hex|ASM|HEX)'"
        return f"_files -g '*.{e}'" if e else "_files"

    f = ["#compdef picaro-cli", "# generated from docs/manual/manual.txt", "",
         "local -a ordenes", "ordenes=("]
    for o in ordenes:
        f.append("  " + shquote(f"{o.nombre}:{primera_frase(o.texto)}"))
    f += [")", "", "if (( CURRENT == 2 )); then",
          "  _describe orden ordenes", "  _arguments '--help[muestra la ayuda]' '--version[muestra la versión]'",
          "  return", "fi", "", "local -a args", "case $words[2] in"]
    for orden in ordenes:
        f.append(f"  {orden.nombre})")
        f.append("    args=(")
        for o in ops:
            if orden.nombre not in o.ordenes:
                continue
            desc = primera_frase(o.texto).replace("[", "(").replace("]", ")").replace(":", " ")
            if o.valor:
                accion = (f"({MODELOS})" if o.completa == "modelo" else
                          patron(o.completa) if o.completa else " ")
                repetible = "*" if o.nombre == "--pin" else ""
                f.append("      " + shquote(f"{repetible}{o.nombre}[{desc}]:{o.valor}:{accion}"))
            else:
                f.append("      " + shquote(f"{o.nombre}[{desc}]"))
        varios = "*" if orden.nombre == "prueba" else ""
        f.append("      " + shquote(f"{varios}:fichero:{patron(orden.completa)}"))
        f += ["    ) ;;"]
    f += ["esac", "_arguments -s $args"]
    return "\n".join(f) + "\n"


def primera_frase(texto, ancho=60):
    t = re.split(r"[.;:(](\s|$)|,? \(", re.sub(r"[`*]", "", texto))[0]
    if len(t) > ancho:
        t = t[:ancho].rsplit(" ", 1)[0]
    return t.rstrip(",")


def shquote(t):
    return "'" + t.replace("'", "'\\''") + "'"


# --- checks ------------------------------------------------------------------

def ayuda(paginas, cli):
    ops, ordenes = opciones_de(paginas)
    texto = subprocess.run([cli, "--help"], capture_output=True, text=True, check=True).stdout
    en_ayuda = set(re.findall(r"^  (-[-a-z]*)", texto, re.M)) - {"--help", "--version"}
    en_ayuda_ordenes = set(re.findall(r"^  picaro-cli (\S+)", texto, re.M))
    en_manual = {o.nombre for o in ops}
    errores = []
    for o in sorted(en_ayuda - en_manual):
        errores.append(f"{o}: está en picaro-cli --help y no en docs/manual/manual.txt")
    for o in sorted(en_manual - en_ayuda):
        errores.append(f"{o}: está en docs/manual/manual.txt y no en picaro-cli --help")
    for o in sorted(en_ayuda_ordenes - {o.nombre for o in ordenes}):
        errores.append(f"orden {o}: está en picaro-cli --help y no en docs/manual/manual.txt")
    # Each option is documented for the commands that take it.
    for o in ops:
        for orden in {x.nombre for x in ordenes}:
            sub = subprocess.run([cli, orden, "--help"], capture_output=True, text=True).stdout
            dice = re.search(rf"^  {re.escape(o.nombre)}\b", sub, re.M) is not None
            if dice != (orden in o.ordenes):
                errores.append(f"{o.nombre}: picaro-cli {orden} --help y el manual no coinciden")
    for e in errores:
        print(e, file=sys.stderr)
    return 1 if errores else 0


def main(args):
    paginas = lee()
    if args[0] == "man":
        Path(args[2]).write_text(man(paginas[args[1]]), encoding="utf-8")
    elif args[0] == "bash":
        Path(args[1]).write_text(bash(paginas), encoding="utf-8")
    elif args[0] == "zsh":
        Path(args[1]).write_text(zsh(paginas), encoding="utf-8")
    elif args[0] in ("readme", "comprueba"):
        texto, a, b = bloque_readme(args[1])
        nuevo = readme(paginas)
        if args[0] == "readme":
            Path(args[1]).write_text(texto[:a] + nuevo + texto[b:], encoding="utf-8")
        elif texto[a:b] != nuevo:
            print(f"{args[1]}: la referencia de picaro-cli no es la que da docs/manual/manual.txt;"
                  " regenérela con: python3 docs/manual/genera.py readme README.md", file=sys.stderr)
            return 1
    elif args[0] == "ayuda":
        return ayuda(paginas, args[1])
    else:
        sys.exit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
