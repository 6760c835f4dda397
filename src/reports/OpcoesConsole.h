#pragma once
// The console's option checks, free of widgets: the time fields and the period that the
// window checks when a field is left, and again all together when the operator confirms (a
// click on "&Confirma" need not leave the field first), plus the confirm-only refusals.
//
//   QStringList m = console::ChecaHora(console::CampoHora::EntradaFim, "07:60", "08:00");
//   // {"Horário de Entrada Final inválido !",
//   //  "Horário de Entrada Final inválido, é menor que Horário Inicial !"}
#include "ContextoConsole.h"
#include "reports/listagens/SelecaoDias.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace console {

enum class CampoHora { EntradaInicio, EntradaFim, AcessoInicio, AcessoFim };

// Hour and minute of a masked "HH:MM" text: characters 1-2 and 4-5, blanks read as 0.
struct HoraMascara {
    int hora = 0;
    int minuto = 0;
};
HoraMascara LeHoraMascara(const QString& texto);

// The messages of leaving a time field, in the order they show: the range test, then (end
// fields) the comparison with the start field's text. `inicio` is the start field's text.
QStringList ChecaHora(CampoHora campo, const QString& texto, const QString& inicio = {});

// "Data Final não pode ser anterior à Data Inicial !" when the end is before the start.
std::optional<QString> ChecaPeriodo(const QDate& inicial, const QDate& final_);

// The event code typed at the start of lstEventoPresenca (its first four characters); 0 when
// the text does not begin with a number.
int EventoPresenca(const QString& texto);

// What confirm refuses, with the control that takes the focus back.
struct Recusa {
    QString controle;
    QString mensagem;
};

// The time texts of the window that a confirm checks again.
struct HorasJanela {
    QString txtFaixaEntradaInicio, txtFaixaEntradaFim;
    QString txtHoraInicioAcesso, txtHoraFimAcesso;
};

// The first refusal of a confirm in this mode, before anything is read: the field checks the
// mode shows, the output file without a name, mode "7" without an event code, mode "3" with a
// layout text that is none of the five.
std::optional<Recusa> ChecaConfirma(const ModoConsole& modo, const OpcoesRunConsole& o,
                                    const HorasJanela& horas);

// Mode "3" with a layout text that is none of the five; the confirm and the run itself refuse it.
std::optional<Recusa> ChecaLayoutFolha(const ModoConsole& modo, const OpcoesRunConsole& o);

// The legal-limit checks of the daily listing untick these ordinary filters, in this order.
const QStringList& FiltrosOrdinarios();
const QStringList& ChecagensLegais();

// The number a text of the occurrence panel begins with (the first four characters of
// lstAbono, an exception box, txtMinutosMenos): leading blanks skipped, 0 without one.
int ValorInicial(const QString& texto);

// The daily listing's day choice as the window left it, for mode `modo`: the occurrence and
// legal-limit boxes and the justification filters count in mode "2" only (Frame2 is shown
// there alone), the employee state in modes "2" and "6"; otherwise the start values.
listagens::OpcoesSelecao SelecaoDoConsole(const OpcoesRunConsole& o, char modo);

// The text of txtEstruturasSelecionadas after ">> Incluir >>" with the combo's text `item`:
// unchanged for an item of blanks; a CR LF first when the box holds something.
QString IncluiEstrutura(const QString& selecionadas, const QString& item);

} // namespace console
