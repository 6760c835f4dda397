#pragma once
// The employee listing without its window: the look-ups it prints descriptions from, the
// printable texts of one employee and the records of both layouts, summary (seven lines an
// employee, twelve a page) and complete (one page an employee, every registration field).
// The dialog, the spool file and the audit are the caller's (FrmRelEmpregadosApontamento.h).
#include "reports/PaginasSpool.h"
#include <QHash>
#include <QVector>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
class Recordset;
}

// The descriptions the listing looks codes up in, read once per listing, never per employee.
struct ReferenciasListagem {
    QHash<int, QString> cargos;       // dnvCargo: Codigo -> Descricao
    QHash<int, QString> horarios;     // dnvHorarios: Codigo -> Descricao
    QHash<QString, QString> estruturas;  // the company's nodes: CodigoEstrutura -> Nome
    int tamanhoEstrutura = 0;         // sum of the company's six level widths
    bool temEstruturas = false;       // the company defines levels (the nodes are loaded)
};
struct ReferenciasEmpregado;
// From the rows the employee window's pick lists were filled with.
ReferenciasListagem ReferenciasDaListagem(const ReferenciasEmpregado& r);
// The same rows read afresh for company `empresa` (no message, no progress).
ReferenciasListagem CarregaReferenciasListagem(db::Connection& c, int empresa);

// The columns of an employee that the listing prints, as read from a dnvEmpregados row
// (NULL as blank or zero).
struct EmpregadoListagem {
    int codigo = 0;
    QString nome, funcao, estrutura, formaPagamento, dataAdmissao;
    int numeroRegistro = 0, numeroChapa = 0, cargo = 0, horarioTrabalho = 0;
    qint64 baseMensalHoras = 0, horasSemanais = 0;  // hundredths
    QString dataNascimento, sexo, situacao, dataSaidaAfastamento, dataRetornoAfastamento;
    QString dataAvisoPrevio, dataSaida, causa, observacoes;
    QString endereco, numero, bairro, complemento, municipio, cep, estado, fone, celular;
    QString cpf, rg, ctps, serieCtps, pis, localTrabalho, horarioDescanso, descansoSemanal;
    QString jornada;
};

// Reads the current row of `rs` column by column; the column positions are found once, at
// the first row of a selection. The summary reads only the columns it prints.
class LeitorEmpregados {
public:
    LeitorEmpregados(const db::Recordset& rs, bool completo);
    void le(EmpregadoListagem& e) const;

private:
    const db::Recordset& m_rs;
    QVector<int> m_colunas;
    bool m_completo;
};

// The seven records of the summary block and the 33 to 37 records of the complete block.
QStringList BlocoResumoEmpregado(const EmpregadoListagem& e, const ReferenciasListagem& r);
QStringList BlocoCompletoEmpregado(const EmpregadoListagem& e, const ReferenciasListagem& r);

// Title and page layout of each listing.
QString TituloListagemEmpregados(bool completo);
LayoutListagem LayoutListagemEmpregados(bool completo);

// Every row of `rs` from its first to its end, one block each through `escreve`, which
// says whether to go on; `rs` stays after its last row.
void PercorreListagemEmpregados(db::Recordset& rs, bool completo, const ReferenciasListagem& r,
                                const std::function<bool(const QStringList&)>& escreve);

// The listing's selection of the company's employees within the user's structures
// (`filtroEstruturas`, bound by `valores`), by name or by code.
QString ConsultaListagemEmpregados(const QString& filtroEstruturas, bool porNome);
