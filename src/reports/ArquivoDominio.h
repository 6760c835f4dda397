#pragma once
// The payroll movement file of mode "3": its name in the program's folder, and the records
// of the "5) Dominio" layout (platform/text/RegistroFixo.h), from the company's movement
// rows and day rows held in memory. The file is written under a temporary name and renamed
// over the old one only when every record was written; a reference the layout cannot hold
// stops the file before it is begun. The other four layouts write their records through a
// hook, one call per movement row, into the same kind of file.
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

struct Apontamento;
class TabelasEventos;

namespace text {
class ArquivoRegistros;
}

namespace relatorios {

enum class LayoutFolha { SoftBras, Contimatic, CucaFresca, Contimatic2, Dominio, Nenhum };
// "1) SoftBras" ... "5) Dominio", compared exactly.
LayoutFolha LayoutDoTexto(const QString& texto);

// The file's path: "3) Cuca Fresca" the company as "0000", the final date's month and year
// "MMyy", ".pnt"; every other layout "ArqFolha" and the company as "00", ".txt"; in `pasta`
// (the program's folder).
QString NomeArquivoFolha(LayoutFolha layout, const QString& pasta, int empresa,
                         const QDate& dataFinal);

// A row of dnvMovimentoMensal: the reference (hours as h.mm, or days) in exact hundredths.
struct MovimentoFolha {
    int empregado = 0;
    int evento = 0;
    qint64 referencia = 0;
};

// A day row with an absence (Faltas > 0) or a lost paid rest (DSR > 0).
struct FaltaDSRDia {
    int empregado = 0;
    QDate data;
    bool falta = false;
    bool dsr = false;
};

struct ParametrosDominio {
    QString tipoProcesso;   // "Tipo Processo:" exactly as typed (0 to 2 characters)
    QString codigoEmpresa;  // "Cód.Empresa:": its leading number
    QDate dataFinal;        // the competence
};

// The day rows of the period with an absence or a lost paid rest, in their order (the run's
// rows, grouped by employee and dated in order).
std::vector<FaltaDSRDia> FaltasDSR(const std::vector<Apontamento>& dias);

// The lateness-discount event of an employee's event table in force (0: none).
using EventoAtrasos = std::function<int(int empregado)>;
// From the event tables and the code of the table in force for each employee: a code
// without a table takes the first table, as the movement generation does; no table, none.
EventoAtrasos EventoAtrasosDasTabelas(const TabelasEventos& tabelas,
                                      std::function<int(int empregado)> tabelaDoEmpregado);

struct ResultadoArquivoFolha {
    bool ok = false;
    bool semMovimento = false;  // nothing to write: no file
    QString caminho;
    int registros = 0;
    QString mensagem;  // for the operator: the success, the empty run or what failed
};

// The operator's message for a file written whole.
QString MensagemArquivoGerado(const QString& caminho);

inline const QString kSemMovimentoFolha =
    QStringLiteral("Não foi gerado nenhum movimento para o período selecionado!");

// The Dominio file at `caminho`. `movimentos` in the order of the movement rows (employee,
// event); `faltas` ordered by employee, then date. Per employee: its event records (a
// reference of 0 or less writes none), the zero event record when it got none, its lateness
// record, its absence-day records ("1" before "2" of the same day). A reference of 1000 or
// more writes no file and names the employee, the event and the reference.
ResultadoArquivoFolha GeraArquivoDominio(const QString& caminho, const ParametrosDominio& p,
                                         const std::vector<MovimentoFolha>& movimentos,
                                         const std::vector<FaltaDSRDia>& faltas,
                                         const EventoAtrasos& eventoAtrasos);

// Layouts 1 to 4: `exporta` writes the row's record into the open file (false to stop).
using ExportaMovimento = std::function<bool(text::ArquivoRegistros&, const MovimentoFolha&)>;
ResultadoArquivoFolha GeraArquivoFolha(const QString& caminho,
                                       const std::vector<MovimentoFolha>& movimentos,
                                       const ExportaMovimento& exporta);

} // namespace relatorios
