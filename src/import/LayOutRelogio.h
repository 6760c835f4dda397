#pragma once
// A punch-file layout: one row of dnvLayOutRelogio, as the import reads it.
#include <QString>

namespace db {
class Recordset;
}

namespace importacao {

// Where one field stands in a line: its first column (counted from 1) and its length in
// characters. A field whose column or length is not above 0 is not in the file.
struct CampoLayOut {
    int ini = 0;
    int tam = 0;
    bool presente() const { return ini > 0 && tam > 0; }
};

// The columns of dnvLayOutRelogio under their own names; XIni/XTam as one CampoLayOut.
struct LayOutRelogio {
    int Codigo = 0;
    QString Descricao;
    CampoLayOut Cracha, Dia, Mes, Ano, Hora, Minuto, Relogio, Funcao, Sentido;
    QString SentidoEntrada;  // direction code of an entry punch; blank: the file tells none
    QString SentidoSaida;    // stored only; the import never reads it
    QString Arquivo;         // default punch file, may be blank
    QString IdEmpregado;     // "1".."5", or blank: the settings' default kind

    // The current row of a selection of dnvLayOutRelogio; a NULL column reads 0 or blank.
    static LayOutRelogio DoRegistro(const db::Recordset& rs);
};

// The employee-identifier kind of a layout: "CODIGO", "CHAPA", "PIS", "HABILITACAO" or
// "CPF" for IdEmpregado "1" to "5"; any other value, blank included, gives `padrao` (the
// setting gIdEmpregadoPadrao).
QString IdEmpregadoDoLayOut(const LayOutRelogio& l, const QString& padrao);

// True for the kinds whose badges are texts ("PIS", "CPF"): they stage in
// dnvAuxiliarPISApontamentos; every other kind stages numbers in dnvAuxiliarApontamentos.
bool CrachaTexto(const QString& idEmpregado);

// Which required position the layout lacks, as the run's message, or an empty text when the
// badge, the date (day, month, year) and the time (hour, minute) are all present, in that
// order of checking. A column or length below 1 counts as missing.
QString PosicaoFaltante(const LayOutRelogio& l);

} // namespace importacao
