/*
 * Supplies the Spanish reasons for file failures and joins them to a message. motivoerror maps
 * errno values and motivotipo maps file modes; conmotivo appends either result in parentheses.
 */
#include <sys/stat.h>

#include <cerrno>

#include "files/informe.h"

namespace picaro {

std::string_view motivoerror(int error, bool escritura) {
    switch (error) {
        case ENOENT:
        // For a write the missing piece is reported as the folder, for a read as the file itself.
        case ENOTDIR: return escritura ? "no existe la carpeta" : "no existe";
        case EISDIR: return "es una carpeta";
        case EACCES:
        case EPERM: return escritura ? "sin permiso de escritura" : "sin permiso de lectura";
        case EROFS: return "sistema de ficheros de solo lectura";
        case ENAMETOOLONG: return "nombre demasiado largo";
        case ENOSPC:
        case EDQUOT: return "no queda espacio";
        case EFBIG: return "fichero demasiado grande";
        case ELOOP: return "demasiados enlaces";
        // An unlisted code yields an empty reason, and conmotivo then leaves the message without
        // parentheses.
        default: return {};
    }
}

std::string_view motivotipo(unsigned modo) {
    if (S_ISDIR(modo)) return "es una carpeta";
    if (S_ISFIFO(modo)) return "es una tubería";
    if (S_ISCHR(modo) || S_ISBLK(modo)) return "es un dispositivo";
    return "no es un fichero normal";
}

std::string conmotivo(std::string_view mensaje, std::string_view motivo) {
    std::string m(mensaje);
    if (!motivo.empty()) {
        m += " (";
        m += motivo;
        m += ')';
    }
    return m;
}

}  // namespace picaro
