#pragma once
// Field rules of the employee register that need no window: the reference rows behind its
// pick lists (loaded once per opening), the items of each list, the check of each coded box
// over those rows with the level rule of the structure and the function taken from the job
// title, and the hour, badge, registration and CPF checks.
#include "core/Variante.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db { class Connection; }

// Masks of the employee's boxes.
inline const QString kMascaraCodigoEmpregado = QStringLiteral("999999");
inline const QString kMascaraCPFEmpregado = QStringLiteral("999.999.999-99");
inline const QString kMascaraCEPEmpregado = QStringLiteral("99999-999");
inline const QString kMascaraFoneEmpregado = QStringLiteral("99-9999.9999");
inline const QString kMascaraPIS = QStringLiteral("99999999999");
inline const QString kMascaraBaseMensal = QStringLiteral("###.##");
inline const QString kMascaraHorasSemanais = QStringLiteral("##.##");

// One row of a reference table: its code (a numeric code as its number) and description.
struct ItemReferencia {
    QString codigo;
    QString descricao;
};

// The rows behind the pick lists, as they stood when the window first needed them.
struct ReferenciasEmpregado {
    bool carregadas = false;
    QList<ItemReferencia> estados, cargos, situacoes, causasRescisao, horarios, regras, eventos;
    // The company's nodes, read only when the company defines structure widths.
    QList<ItemReferencia> estruturas;
    bool estruturasLidas = false;
    // The length of a last-level structure code: the sum of the company's six widths.
    int tamanhoEstrutura = 0;
};

// The coded boxes of the employee window.
enum class ListaEmpregado {
    Cargo,
    Estado,
    Estrutura,
    Horario,  // the schedule of work and the six possible schedules
    Causa,
    Situacao,
    Regra,
    Evento,
    FormaPagamento,
};

// Reads every table of the pick lists for company `empresa`. `progresso` follows the load
// (caption of the table being read, rows read, maximum); `aviso` receives the load's
// messages (no company, no structure definition, no node) in their order.
void CarregaReferencias(db::Connection& c, int empresa, ReferenciasEmpregado& r,
                        const std::function<void(const QString&, int, int)>& progresso,
                        const std::function<void(const QString&)>& aviso);

// The item texts of a box, in the rows' order.
QStringList ItensLista(ListaEmpregado lista, const ReferenciasEmpregado& r);

// What a box's check decided.
struct VerificacaoCampo {
    QString texto;          // the box's text afterwards
    QStringList mensagens;  // shown in this order
    bool foco = false;      // the focus goes back to the box
    bool invalida = false;  // the save must stop
    // The job title found, for the function rule.
    std::optional<QString> descricaoCargo;
};

// For a required list (the structure, the situation) whose table has no row, where its rows
// are kept (" Cadastre em "Cadastros / ..."."), to follow its message; else empty.
QString OndeCadastrarLista(ListaEmpregado lista, const ReferenciasEmpregado& r);
// The check of a coded box over the loaded rows, as when the operator leaves it.
VerificacaoCampo VerificaLista(ListaEmpregado lista, const QString& texto,
                               const ReferenciasEmpregado& r);

// The function after a job title was found: its description when the function is blank or
// the variant is BALQUINE, else the function typed.
QString FuncaoDoCargo(const QString& funcao, const QString& descricaoCargo,
                      const Variante& variante);

// Hour boxes: entering shows the plain number ("220,00" gives "220"; empty for zero);
// leaving formats a number of the locale by the box's mask (blank stays as it is), and
// refuses anything else (no value).
QString HorasAoEntrar(const QString& texto);
std::optional<QString> HorasAoSair(const QString& texto, const QString& mascara);

// Badge and registration number: blank, or a number of the locale.
bool NumeroAceito(const QString& texto);

// The CPF box "999.999.999-99": empty, or its typed check digits agree.
bool CPFConfere(const QString& texto);
inline const QString kMensagemCPFInvalido = QStringLiteral("Número de CPF Inválido !");
// The PIS box is judged by PISConfere (core/Numeros).
inline const QString kMensagemPISInvalido = QStringLiteral("Número de PIS Inválido !");
