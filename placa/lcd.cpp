/*
 * Models the controller as a state machine driven by the edges of E, with the caller supplying the
 * time. A rising edge fixes what a read puts on the bus; a falling edge joins nibbles if needed
 * and then carries out the write or ends the read. Writes that arrive while the controller is busy
 * are recorded and dropped, the others change the memories, the address counter or the modes and
 * set a new busy time. The display side only reads that state, mapping each visible cell through
 * the line mode and the shift to a place in the display memory.
 */
#include "placa/lcd.h"

#include <cstdio>

namespace picaro {

// A new controller is powered on at time 0, so it is busy until lcdarranque has passed.
Hd44780::Hd44780(int columnas, int filas) : columnas_(columnas), filas_(filas) { enciende(0); }

void Hd44780::enciende(double t) {
    ddram_.fill(0x20);
    cgramdatos_.fill(0);
    ac_ = 0;
    cgram_ = false;
    incremento_ = true;
    desplaza_ = false;
    display_ = cursor_ = parpadeo_ = false;
    ocho_ = true;
    doslineas_ = false;
    desp_ = 0;
    dr_ = 0x20;
    segundamitad_ = false;
    leyendo_ = false;
    salida_ = 0;
    ocupadohasta_ = t + lcdarranque;
    perdidas_.clear();
    totalperdidas_ = 0;
}

void Hd44780::pierde(bool rs, uint8_t byte, bool lectura) {
    ++totalperdidas_;
    if (perdidas_.size() >= 100) return;  // enough to tell the user; the count goes on
    char s[24];
    if (lectura) std::snprintf(s, sizeof s, "lectura de dato");
    else std::snprintf(s, sizeof s, "%s %02X", rs ? "dato" : "orden", byte);
    perdidas_.emplace_back(s);
}

// The whole byte is captured on the first half of a 4-bit read, so both nibbles come from the same
// moment. A byte A5 goes out as A5, whose high nibble counts, and then as 50.
void Hd44780::sube(double t, bool rs, bool rw) {
    if (!rw) {
        leyendo_ = false;
        return;
    }
    leyendo_ = true;
    if (ocho_ || !segundamitad_) {
        // The busy flag and the counter are read as they are when E rises.
        lectura_ = rs ? dr_ : static_cast<uint8_t>((ocupado(t) ? 0x80 : 0) | (ac_ & 0x7F));
        salida_ = lectura_;
    } else {
        salida_ = static_cast<uint8_t>(lectura_ << 4);
    }
}

// Reads and writes both advance the nibble phase. A status read has no other effect here, while a
// data read moves the counter only once its last transfer ends.
void Hd44780::baja(double t, bool rs, bool rw, uint8_t bus) {
    leyendo_ = false;
    if (ocho_) {
        if (rw) {
            if (rs) lee(t, rs);
        } else {
            escribe(t, rs, bus);
        }
        return;
    }
    // On a 4-bit bus every byte is two transfers, the high nibble first,
    // whatever the controller is doing.
    if (!segundamitad_) {
        alta_ = static_cast<uint8_t>(bus & 0xF0);
        segundamitad_ = true;
        return;
    }
    segundamitad_ = false;
    if (rw) {
        if (rs) lee(t, rs);
    } else {
        // Transfers of 4x and then 1x join into 41; the low four bits of each are ignored.
        escribe(t, rs, static_cast<uint8_t>(alta_ | (bus >> 4)));
    }
}

// A refused write leaves the memories, the counter and the busy time as they were. The data branch
// sets its own busy time, whereas instruccion picks one by instruction.
void Hd44780::escribe(double t, bool rs, uint8_t byte) {
    if (ocupado(t)) {
        pierde(rs, byte, false);
        return;
    }
    if (rs) {
        dato(byte);
        ocupadohasta_ = t + lcdcorto;
    } else {
        instruccion(byte, t);
    }
}

void Hd44780::lee(double t, bool rs) {
    if (ocupado(t)) {
        pierde(rs, 0, true);
        return;
    }
    // The byte in dr_ was already driven when E rose, so the counter moves first and carga then
    // fetches the byte for the next read.
    mueve(incremento_);
    carga();
    ocupadohasta_ = t + lcdcorto;
}

// Maps a controller address to a position in ddram_, or -1 if no memory is there. With two lines,
// 00..27 hex become 0..39 and 40..67 hex become 40..79, so 43 hex gives 43.
int Hd44780::indice(int d) const {
    if (!doslineas_) return d < 80 ? d : -1;
    const int col = d & 0x3F;
    if (col >= 40) return -1;
    return (d & 0x40 ? 40 : 0) + col;
}

void Hd44780::carga() {
    if (cgram_) {
        dr_ = cgramdatos_[ac_ & 0x3F];
    } else {
        const int i = indice(ac_);
        dr_ = i < 0 ? 0x20 : ddram_[i];
    }
}

void Hd44780::mueve(bool mas) {
    if (cgram_) {
        // Adding 63 modulo 64 is a step back that never goes negative.
        ac_ = (ac_ + (mas ? 1 : 63)) & 0x3F;
    } else if (!doslineas_) {
        // An address set can leave the counter above 4F hex, hence the test with >= for the wrap
        // to 0.
        ac_ = mas ? (ac_ >= 0x4F ? 0 : ac_ + 1) : (ac_ == 0 ? 0x4F : ac_ - 1);
    } else if (mas) {
        ac_ = ac_ == 0x27 ? 0x40 : ac_ == 0x67 ? 0x00 : (ac_ + 1) & 0x7F;
    } else {
        ac_ = ac_ == 0x00 ? 0x67 : ac_ == 0x40 ? 0x27 : (ac_ - 1) & 0x7F;
    }
}

void Hd44780::dato(uint8_t d) {
    if (cgram_) {
        cgramdatos_[ac_ & 0x3F] = d;
    } else {
        const int i = indice(ac_);
        // A byte for an address without memory is dropped, but the counter still moves.
        if (i >= 0) ddram_[i] = d;
        // Text entering from one side pushes the display the other way.
        if (desplaza_) desp_ = (desp_ + (incremento_ ? 1 : -1) + 80) % 80;
    }
    mueve(incremento_);
    carga();
}

// The highest set bit selects the instruction, so the tests must run from the top down: 38 hex
// also has bits 10 and 08 set, yet is a function set. A zero byte matches no branch and only costs
// the short time.
void Hd44780::instruccion(uint8_t i, double t) {
    double duracion = lcdcorto;
    if (i & 0x80) {
        cgram_ = false;
        ac_ = i & 0x7F;
        carga();
    } else if (i & 0x40) {
        cgram_ = true;
        ac_ = i & 0x3F;
        carga();
    } else if (i & 0x20) {
        ocho_ = (i & 0x10) != 0;
        doslineas_ = (i & 0x08) != 0;
        // After a change of bus width the next transfer must count as a high nibble.
        segundamitad_ = false;
    } else if (i & 0x10) {
        const bool derecha = (i & 0x04) != 0;
        if (i & 0x08) {
            // desp_ is the offset of the window over the text, so moving the text right lowers it.
            // Adding 80 keeps the remainder positive: from 0 it goes to 79.
            desp_ = (desp_ + (derecha ? -1 : 1) + 80) % 80;
        } else {
            mueve(derecha);
            carga();  // a read may follow a cursor move as it may an address set
        }
    } else if (i & 0x08) {
        display_ = (i & 0x04) != 0;
        cursor_ = (i & 0x02) != 0;
        parpadeo_ = (i & 0x01) != 0;
    } else if (i & 0x04) {
        incremento_ = (i & 0x02) != 0;
        desplaza_ = (i & 0x01) != 0;
    } else if (i & 0x02) {
        cgram_ = false;
        ac_ = 0;
        desp_ = 0;
        carga();
        duracion = lcdlargo;
    } else if (i & 0x01) {
        ddram_.fill(0x20);
        cgram_ = false;
        ac_ = 0;
        desp_ = 0;
        incremento_ = true;
        carga();
        duracion = lcdlargo;
    }
    ocupadohasta_ = t + duracion;
}

// On a 20x4 module with no shift, row 3 column 0 is second line, offset 20, which gives 54 hex.
// The shift wraps within 40 cells per line, or within 80 in one-line mode.
int Hd44780::direccion(int fila, int columna) const {
    // A 20x4 module shows each controller line on two rows: rows 0 and 2
    // are line 1, rows 1 and 3 line 2, the lower row its second half.
    const int linea = filas_ == 4 ? fila % 2 : fila;
    const int desde = filas_ == 4 && fila >= 2 ? columnas_ : 0;
    if (!doslineas_) return (desde + columna + desp_) % 80;
    return (linea ? 0x40 : 0) + (desde + columna + desp_) % 40;
}

int Hd44780::codigo(int fila, int columna) const {
    if (!display_) return -1;
    if (!doslineas_ && (filas_ == 4 ? fila % 2 : fila) == 1) return -1;
    const int i = indice(direccion(fila, columna));
    return i < 0 ? 0x20 : ddram_[i];
}

std::array<int, 2> Hd44780::cursor() const {
    // While the counter points into the user characters it is no display address, so no cell can
    // match it.
    if (!display_ || cgram_ || (!cursor_ && !parpadeo_)) return {-1, -1};
    for (int f = 0; f < filas_; ++f)
        for (int c = 0; c < columnas_; ++c)
            if (codigo(f, c) >= 0 && direccion(f, c) == ac_) return {f, c};
    return {-1, -1};
}

std::array<uint8_t, 8> glifo(const Hd44780& l, uint8_t codigo) {
    if (codigo < 0x10) {
        std::array<uint8_t, 8> g{};
        // Only the low three bits choose the character, so 0A hex shows the same glyph as 02, from
        // bytes 16 to 23.
        for (int f = 0; f < 8; ++f) g[f] = l.cgram()[(codigo & 7) * 8 + f] & 0x1F;
        return g;
    }
    return glifoa00(codigo);
}

}  // namespace picaro
