#pragma once
// The lines of the daily listings (modes "2" and "4") and of the absence questionnaire
// (mode "6"), as pure builders: page header, day block, employee totals, structure-group
// totals, report totals and the questionnaire form. Hour figures come in minutes and print
// as h.mm; the day counts (absences, lost paid rest) come in hundredths of a day and print
// as days. Zero prints as blanks of its mask's width; a wider value widens the line.
#include "platform/text/Text.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct Apontamento;

namespace listagens {

inline const QString kTracos131(131, QLatin1Char('-'));

// The lines a day's block takes (1 to 6): the day line; one for punches 5-8 or the remark's
// second piece (its characters 16-30), when either is not blank; one for each further four
// punches not blank.
int LinhasDoDia(const Apontamento& d);

enum class LayoutDia {
    Nenhum,       // "Imprime só totais": no day line
    Normal,
    Abonados,     // "com"
    Compensacao,  // "Horas Compensadas"
};
// Modes "2" and "4" and the three boxes.
LayoutDia LayoutDoDia(char modo, bool soTotais, bool horasCompensadas, bool comJustificativa);

struct CabecalhoListagem {
    char modo = '2';
    QString razaoSocial;  // padded to 40
    QString numInscricao;
    QString descricaoEstrutura;  // 41 characters
    QDate inicio, fim, hoje;
    LayoutDia layout = LayoutDia::Normal;
};
// The five lines that begin a page, appended in place (the page rule's header of bytes).
void LinhasCabecalhoListagem(text::Cp1252Lines& l, const CabecalhoListagem& c, int pagina);
// The same lines as texts.
QStringList LinhasCabecalhoListagem(const CabecalhoListagem& c, int pagina);

struct EmpregadoListagem {
    int codigo = 0;
    qint64 chapa = 0;
    QString nome;    // padded to 40
    QString funcao;  // padded to 30
};

// The day line and its continuation lines (as many as LinhasDoDia), appended in place to the
// run's reused lines; none for LayoutDia::Nenhum. The punches take five characters each,
// joined by blanks, the remark two pieces of 15.
void BlocoDia(text::Cp1252Lines& l, const Apontamento& d, const EmpregadoListagem& e, LayoutDia layout);
// The same lines as texts.
QStringList BlocoDia(const Apontamento& d, const EmpregadoListagem& e, LayoutDia layout);

// The employee's totals: minutes, the day counts in hundredths of a day; the compensated
// overtime (+) and lateness (-) of his listed days.
struct TotaisEmpregado {
    std::int64_t horasExtras = 0, adicNoturno = 0, faltasDias = 0, atrasos = 0, dsrDias = 0;
    std::int64_t compensadasMais = 0, compensadasMenos = 0;
    bool vazio() const { return horasExtras + adicNoturno + faltasDias + atrasos + dsrDias <= 0; }
};
// "Imprime só totais": one line; the compensation layout shows his compensated (+) and (-)
// only.
QString LinhaSoTotais(const EmpregadoListagem& e, const TotaisEmpregado& t, bool compensacao);
// "ImprimeTotais por Empregado": dashes, the total line, dashes.
QStringList BlocoTotalEmpregado(const EmpregadoListagem& e, const TotaisEmpregado& t);

// A totals block of a structure group or of the whole report.
struct TotaisBloco {
    std::int64_t horasExtras = 0, adicNoturno = 0, faltasDias = 0, atrasos = 0, dsrDias = 0;
    std::int64_t compensadasMais = 0, compensadasMenos = 0;
    std::int64_t presentes = 0, ausentes = 0, ferias = 0, folgas = 0;
    std::array<std::int64_t, 6> motivo{};  // leave reasons 02 to 07
};
// "TOTAL " + `rotulo` ("ESTRUTURA", "RELATORIO"): the compensated hours (3 lines) or the
// hours and head counts (6 lines), without the closing blank line, which the output decides.
QStringList BlocoTotais(const TotaisBloco& t, const QString& rotulo, bool horasCompensadas);

struct QuestionarioFaltas {
    QString razaoSocial;         // padded to 40
    int codigo = 0;
    QString nome;                // padded to 40
    QString dataAdmissao;        // "yyyyMMdd"
    QString funcao;
    QString descricaoEstrutura;  // 41 characters
    QDate falta;
    bool matricial = false;      // the raw output separates the date by "/", the preview by " / "
};
// The 30 lines of one questionnaire.
QStringList LinhasQuestionarioFaltas(const QuestionarioFaltas& q);

} // namespace listagens
