#pragma once
#include <QString>
#include <string_view>

// What assistive technology says of each control: a Spanish name a listener
// understands, and a description that holds the value a label shows and
// ends with the control's own name in brackets, "00011000 [STATUS]", a place
// that automation can rely on whatever the name says.
namespace picaro::accesibles {

// The name a listener hears for the control `nombre` (its objectName), or
// an empty text when its caption or its fixed text already says it. On the
// 12C50x (`gpio`) port B is GPIO: its pins are GP0..GP5.
QString leido(std::string_view nombre, bool gpio = false);

// The accessible description of a control with that value (empty for a
// control that shows none).
QString descripcion(const QString& valor, const QString& nombre);

// The control's own name, read back from the end of its description.
QString identificador(const QString& descripcion);

}  // namespace picaro::accesibles
