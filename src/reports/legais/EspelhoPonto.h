#pragma once
// The fiscal time sheet (mode "E"): per employee, the punches as recorded and as treated, the
// day's contract schedule code and every treatment (an included punch "I", a disregarded one
// "D") with its reason; a header on every page. Pure builders, and the body over the run's
// Paginador.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <span>

#include "core/TextoCurto.h"

struct Apontamento;
struct ContextoConsole;
struct HorarioEmpregadoConsole;

namespace relatorios {
class Paginador;
}

namespace text {
class Cp1252Lines;
}

namespace legais {

// The date on which each punch of one side (treated or imported) was made: the day row's
// date, and one day more from each punch earlier than the one before it (a night shift past
// midnight). An empty slot gets no date. The fiscal sheet and the AFDT date punches by it.
std::array<QDate, 24> DatasDasMarcacoes(const std::array<TextoCurto, 24>& casas, const QDate& data);

// The employee's contract schedules: the four times joined (20 characters), ordered by
// Horario1, ties by Horario2 to Horario4; only those whose entry is not blank; six at most.
// An employee without any gets one of 20 blanks, so that his blank-schedule days take code 1.
std::array<QString, 6> HorariosContratuais(std::span<const HorarioEmpregadoConsole> horarios);

// The day's schedule code: the place (1 to 6) of its four times among the contract
// schedules, 0 when none.
int CodigoHorarioDia(const Apontamento& d, const std::array<QString, 6>& contratuais);

struct CabecalhoEspelho {
    QString razaoSocial;  // padded to 40
    QString numInscricao;
    QString endereco;     // padded to 62
    QString municipio;    // padded to 30
    QString estado;
    int codigo = 0;
    QString nome;         // 40 characters
    QString pis;
    QString dataAdmissao; // "yyyyMMdd"
    std::array<QString, 6> horarios;
    QDate hoje;
};
// The header lines: 13 and one to six schedule lines.
QStringList CabecalhoEspelhoPonto(const CabecalhoEspelho& c);

// The day's rows (131 characters each): punch lines of both sides merged by day of month with
// the treatment entries. A day needing more than six punch lines or 24 entries gets the rows
// it needs. `motivos`: Descricao by justification code.
QStringList LinhasDiaEspelho(const Apontamento& d, int codigoHorario, const QHash<int, QString>& motivos);
// The same built in place as lines of `linhas`, in Windows-1252, after those it holds.
void LinhasDiaEspelho(text::Cp1252Lines& linhas, const Apontamento& d, int codigoHorario,
                      const QHash<int, QString>& motivos);

// The closing rule of a sheet and of the header's frames.
QString RegraEspelho();

// One employee's sheet (ctx.empregadoAtual()), from a new page; nothing for an employee
// without a printable day.
void ImprimeEspelhoPonto(ContextoConsole& ctx, relatorios::Paginador& pag, const QDate& hoje);

} // namespace legais
