/*
 * Turns rows of the schedule table into schedules held in memory. CarregaHorarios walks the
 * selection and HorarioDaLinha builds one schedule per row, handing each weekday's fixed-width
 * text to DiaDoTexto, which cuts it into four times. PartesDoHorario decides whether a time is
 * set, and both the minutes and the worked mark rest on that answer.
 */
#include "HorarioTrabalho.h"
#include "platform/db/Recordset.h"

namespace {

// The numeric value of two characters, blanks (and anything not a digit) ignored.
int valorDe(const QString& s, int de) {
    int v = 0;
    for (int k = de; k < de + 2 && k < s.size(); ++k) {
        const char16_t c = s[k].unicode();
        // A blank is skipped without shifting the value, so " 8" and "8 " are both 8.
        if (c >= u'0' && c <= u'9') v = v * 10 + (c - u'0');
        else if (c >= 0x80 && s[k].isDigit()) v = v * 10 + s[k].digitValue();
    }
    return v;
}

// A place past the end counts as blank, so short texts need no length check.
bool lugarVazio(const QString& s, int k) { return k >= s.size() || s[k] == QLatin1Char(' '); }

int inteiroOuZero(const db::Recordset& rs, const QString& coluna) {
    return rs.hasField(coluna) ? rs.integer(coluna) : 0;
}

QString textoOuVazio(const db::Recordset& rs, const QString& coluna) {
    return rs.hasField(coluna) ? rs.text(coluna) : QString();
}

} // namespace

std::optional<PartesHorario> PartesDoHorario(const QString& horario) {
    // The separator at index 2 is not looked at, and one filled place is enough: "  :30" gives 0
    // and 30.
    if (lugarVazio(horario, 0) && lugarVazio(horario, 1) && lugarVazio(horario, 3) &&
        lugarVazio(horario, 4))
        return std::nullopt;
    return PartesHorario{valorDe(horario, 0), valorDe(horario, 3)};
}

std::optional<int> MinutosDoHorario(const QString& horario) {
    const auto p = PartesDoHorario(horario);
    if (!p) return std::nullopt;
    return p->horas * 60 + p->minutos;
}

QString DiaHorario::textoDoDia(int k) const {
    // k must be 0 to 3; the index is not checked.
    const QString& t = textos[static_cast<size_t>(k)];
    for (QChar c : t)
        if (c != QLatin1Char(' ') && c != QLatin1Char(':')) return t;
    return {};
}

DiaHorario DiaDoTexto(const QString& coluna) {
    DiaHorario d;
    for (int k = 0; k < 4; ++k) {
        const QString t = coluna.mid(k * 5, 5);
        // Past the end of a short column the slice is empty, and the slot keeps its blank default.
        if (!t.isEmpty()) d.textos[static_cast<size_t>(k)] = t;
        d.minutos[static_cast<size_t>(k)] = MinutosDoHorario(t);
    }
    // A day with only second-shift times therefore counts as not worked.
    d.trabalhado = d.minutos[0].has_value();
    return d;
}

HorarioTrabalho HorarioDaLinha(const db::Recordset& rs) {
    HorarioTrabalho h;
    h.codigo = rs.integer(QStringLiteral("Codigo"));
    h.descricao = rs.text(QStringLiteral("Descricao"));
    for (int i = 0; i < 7; ++i) {
        const QString sufixo = QLatin1String(kSufixosDiaSemana[i]);
        DiaHorario& d = h.dias[static_cast<size_t>(i)];
        d = DiaDoTexto(rs.text(QStringLiteral("Horario") + sufixo));
        d.jornada = inteiroOuZero(rs, QStringLiteral("Jornada") + sufixo);
        d.intervalo = inteiroOuZero(rs, QStringLiteral("Intervalo") + sufixo);
    }
    h.tipoIntervalo = textoOuVazio(rs, QStringLiteral("TipoIntervalo"));
    h.flexivel = textoOuVazio(rs, QStringLiteral("perHorFlexivel"));
    return h;
}

QHash<int, HorarioTrabalho> CarregaHorarios(db::Connection& c) {
    QHash<int, HorarioTrabalho> r;
    db::Recordset rs(c);
    rs.open(QStringLiteral("Select * from dnvHorarios Order by Codigo"));
    for (; !rs.eof(); rs.moveNext()) {
        HorarioTrabalho h = HorarioDaLinha(rs);
        // If a code came twice, the later row would replace the earlier one.
        r.insert(h.codigo, std::move(h));
    }
    return r;
}
