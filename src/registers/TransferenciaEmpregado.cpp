/*
 * Moves an employee from one company to another by creating a new row in the destination and
 * terminating the origin row. The query methods supply the choices and the single checks,
 * restricted to the companies and structures the user may see where that applies. Verifica runs
 * those checks again over the typed request and returns the first refusal with the field to focus.
 * Transfere calls it first, then writes both rows in one transaction and logs the two changes once
 * that has committed.
 */
#include "TransferenciaEmpregado.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "core/ListasPermitidas.h"
#include "core/Numeros.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <iterator>

namespace {

// The columns the new row takes unchanged from the origin row, in the order they are set;
// the termination columns travel with their values from before the transfer.
const char* const kColunasCopiadas[] = {
    "Nome", "NumeroRegistro", "NumeroChapa", "DataNascimento", "Sexo", "Endereco", "Numero",
    "Complemento", "Bairro", "CEP", "Municipio", "Estado", "Fone", "Celular",
    // DataAdmissao is the transfer's
    "Cargo", "Funcao", "EstruturaOrganizacional", "BaseMensalHoras", "HorasSemanais",
    "SituacaoEmpregado", "DataSaidaAfastamento", "DataRetornoAfastamento",
    "RescisaoDataAvisoPrevio", "RescisaoDataSaida", "RescisaoCausa", "RescisaoObservacoes",
    "CPFNumero", "RGNumero", "CTPSNumero", "CTPSSerie", "PISNumero",
    "RemuneracaoFormaPagamento", "LocalTrabalho", "HorarioTrabalho", "JornadaTrabalho",
    "HorarioDescanso", "DescansoSemanalRemunerado", "RegraApontamento", "EventoApontamento",
    "HorarioApontamento1", "HorarioApontamento2", "HorarioApontamento3", "HorarioApontamento4",
    "HorarioApontamento5", "HorarioApontamento6", "AutorizacaoHE"};
// Ties the list to its length: adding or dropping a column fails to compile until this number is
// changed as well.
static_assert(std::size(kColunasCopiadas) == 46);


// The user's company condition, to follow " where ".
Condicao EmpresasDoUsuario() { return CondicaoEmpresas(gEmpresasPermitidas); }

// The active employees of a company within the user's structures: the statement's tail
// after "from dnvEmpregados" and its values.
QString CondicaoAtivos(QVariantList& valores, int empresa) {
    // Company first, then the filter's values, in the order of their placeholders. A caller that
    // adds a condition of its own must append its value after these.
    valores << empresa;
    valores += gFiltroEstruturasValores;
    // The parenthesis closed here is opened inside gSqlSemRescisao, so the two must be changed
    // together.
    return QStringLiteral(" where CodigoEmpresa = ? And ") + gSqlSemRescisao +
           QStringLiteral(")") + gFiltroEstruturas;
}

// Reads the number at the start of the entry after cutting it to the field's length. The result
// can be zero or less despite the name, which is why Verifica tests for it.
int CodigoPositivo(const QString& entrada, int caracteres) {
    return InteiroInicial(text::cut(entrada, caracteres), Brancos::Iniciais);
}

} // namespace

QString ItemTransferencia::texto(int largura) const {
    // The mask has one "#" per position of `largura`: a width of 4 gives "####".
    return FormataNumero(codigo, QString(largura, QLatin1Char('#'))) + QStringLiteral(" - ") + nome;
}

QList<ItemTransferencia> TransferenciaEmpregado::Empresas() const {
    const Condicao c = EmpresasDoUsuario();
    db::Recordset rs(m_c);
    // An empty condition must leave out the whole where clause, since "where ()" is not valid SQL.
    rs.open(QStringLiteral("Select Codigo, RazaoSocial from dnvEmpresas") +
                (c.vazia() ? QString() : QStringLiteral(" where (") + c.sql + QStringLiteral(")")) +
                QStringLiteral(" order by Codigo"),
            c.valores);
    QList<ItemTransferencia> r;
    for (; !rs.eof(); rs.moveNext())
        r.append({rs.integer(QStringLiteral("Codigo")), rs.text(QStringLiteral("RazaoSocial"))});
    return r;
}

// Gives the text of the cause that Transfere writes to the origin row, or nullopt when its row is
// missing, which makes Verifica refuse the transfer.
std::optional<QString> TransferenciaEmpregado::CausaRescisao() const {
    db::Recordset rs(m_c);
    rs.open(QStringLiteral("Select Codigo, Descricao from dnvCausaRescisao where Codigo = ?"),
            {kCausaTransferencia});
    if (rs.eof()) return std::nullopt;
    return rs.text(QStringLiteral("Codigo")) + QStringLiteral(" - ") +
           rs.text(QStringLiteral("Descricao"));
}

QList<ItemTransferencia> TransferenciaEmpregado::EmpregadosAtivos(int empresa) const {
    QVariantList valores;
    const QString onde = CondicaoAtivos(valores, empresa);
    db::Recordset rs(m_c);
    rs.open(QStringLiteral("Select CodigoEmpregado, Nome from dnvEmpregados") + onde +
                QStringLiteral(" order by Nome"),
            valores);
    QList<ItemTransferencia> r;
    for (; !rs.eof(); rs.moveNext())
        r.append({rs.integer(QStringLiteral("CodigoEmpregado")), rs.text(QStringLiteral("Nome"))});
    return r;
}

// Counts without the active or structure filters: a terminated employee, or one outside the user's
// structures, still occupies the code.
bool TransferenciaEmpregado::CodigoLivre(int empresa, int codigo) const {
    return m_c.scalar(QStringLiteral("Select count(*) from dnvEmpregados where CodigoEmpresa = ? "
                                     "And CodigoEmpregado = ?"),
                      {empresa, codigo})
               .toInt() == 0;
}

bool TransferenciaEmpregado::EmpresaPermitida(int empresa) const {
    const Condicao c = EmpresasDoUsuario();
    QVariantList valores{empresa};
    valores += c.valores;
    // The parentheses keep an Or inside the user's condition from widening the match beyond the
    // company asked for.
    return m_c.scalar(QStringLiteral("Select count(*) from dnvEmpresas where Codigo = ?") +
                          (c.vazia() ? QString() : QStringLiteral(" And (") + c.sql + QStringLiteral(")")),
                      valores)
               .toInt() > 0;
}

bool TransferenciaEmpregado::EmpregadoAtivo(int empresa, int empregado) const {
    QVariantList valores;
    const QString onde = CondicaoAtivos(valores, empresa);
    // Appended last because its placeholder closes the statement, after those of the company and
    // the filter.
    valores << empregado;
    return m_c.scalar(QStringLiteral("Select count(*) from dnvEmpregados") + onde +
                          QStringLiteral(" And CodigoEmpregado = ?"),
                      valores)
               .toInt() > 0;
}

// Accepts digits only, blanks around them aside: " 12 " gives 12, while "12a", "1 2", "-5" and a
// blank entry give nullopt. The cut comes before the trim, so leading blanks use up part of the
// allowed length.
std::optional<int> TransferenciaEmpregado::CodigoDaEntrada(const QString& entrada, int caracteres) {
    const QString c = text::trimBlanks(text::cut(entrada, caracteres));
    if (c.isEmpty()) return std::nullopt;
    for (QChar ch : c)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    // Cannot overflow with the 6 characters passed in this file: the largest value is 999999.
    return c.toInt();
}

std::optional<RecusaTransferencia>
TransferenciaEmpregado::Verifica(const PedidoTransferencia& p) const {
    const QString origem = QStringLiteral("txtEmpresaOrigem");
    const QString destino = QStringLiteral("txtEmpresaDestino");
    const QString empregado = QStringLiteral("txtEmpregadoOrigem");
    const QString novo = QStringLiteral("txtEmpregadoDestino");
    // The lengths, 4 for a company and 6 for an employee, must match those in Transfere, or the
    // codes checked would not be the codes written.
    const int empresaOrigem = CodigoPositivo(p.empresaOrigem, 4);
    const int empresaDestino = CodigoPositivo(p.empresaDestino, 4);
    const int empregadoOrigem = CodigoPositivo(p.empregadoOrigem, 6);
    // The new code is read as its box reads it: digits only, so that "12a" or "1 2" is
    // refused rather than taken as another employee's code.
    const std::optional<int> codigoNovo = CodigoDaEntrada(p.empregadoDestino, 6);
    // Blank and unreadable entries both become 0 here; `codigoNovo` and the text itself tell them
    // apart below.
    const int empregadoDestino = codigoNovo.value_or(0);
    if (empresaOrigem <= 0) return RecusaTransferencia{QStringLiteral("Empresa de Origem Inválida !"), origem};
    if (empresaDestino <= 0)
        return RecusaTransferencia{QStringLiteral("Empresa de Destino Inválida !"), destino};
    if (empregadoOrigem <= 0)
        return RecusaTransferencia{QStringLiteral("Empregado de Origem Inválido !"), empregado};
    // Must come before the test for zero: "12a" gets this message, while a blank entry or "0"
    // falls through to the next one.
    if (!codigoNovo && !text::trimBlanks(p.empregadoDestino).isEmpty())
        return RecusaTransferencia{QStringLiteral("Novo Código do Empregado inválido !"), novo};
    if (empregadoDestino <= 0)
        return RecusaTransferencia{QStringLiteral("Empregado de Destino Inválido !"), novo};
    // The checks each entry passed when it lost the focus, again: the database may have
    // changed since, and a click on "Confirma" takes no focus.
    if (!EmpresaPermitida(empresaOrigem))
        return RecusaTransferencia{QStringLiteral("Empresa de Origem não Encontrada !"), origem};
    if (!EmpresaPermitida(empresaDestino))
        return RecusaTransferencia{QStringLiteral("Empresa de Destino não Encontrada !"), destino};
    // Needed on its own, since a free code within the same company would pass the remaining checks
    // and leave the person with two rows there.
    if (empresaOrigem == empresaDestino)
        return RecusaTransferencia{
            QStringLiteral("Empresa de Destino não pode ser igual à Empresa de Origem !"), destino};
    // Looked up in the origin company and among active employees only, so someone already
    // terminated cannot be transferred again.
    if (!EmpregadoAtivo(empresaOrigem, empregadoOrigem))
        return RecusaTransferencia{QStringLiteral("Empregado a Transferir não Encontrado !"), empregado};
    if (!CodigoLivre(empresaDestino, empregadoDestino))
        return RecusaTransferencia{
            QStringLiteral("Já existe um empregado com este código da empresa de destino !"), novo};
    // Checked before anything is written, because the origin row is about to receive this cause.
    if (!CausaRescisao())
        return RecusaTransferencia{
            QStringLiteral("Não foi encontrado o código 31 de Causa de Rescisão !"), origem};
    return std::nullopt;
}

// Returns an empty string on success, otherwise the message to show. `foco` may be null; it names
// a field only after a refusal by Verifica and stays empty after a database error.
QString TransferenciaEmpregado::Transfere(const PedidoTransferencia& p, QString* foco) {
    if (foco) foco->clear();
    if (const auto recusa = Verifica(p)) {
        if (foco) *foco = recusa->foco;
        return recusa->mensagem;
    }
    const int empresaOrigem = CodigoPositivo(p.empresaOrigem, 4);
    const int empresaDestino = CodigoPositivo(p.empresaDestino, 4);
    const int empregadoOrigem = CodigoPositivo(p.empregadoOrigem, 6);
    const int empregadoDestino = CodigoDaEntrada(p.empregadoDestino, 6).value_or(0);
    try {
        // Covers both rows: the commit is reached only after the new row and the termination have
        // both been written, so the employee is not left active in two companies or in none.
        db::Transaction tx(m_c);
        db::Recordset antigo(m_c);
        antigo.open(QStringLiteral("Select * from dnvEmpregados where CodigoEmpresa = ? And "
                                   "CodigoEmpregado = ?"),
                    {empresaOrigem, empregadoOrigem});
        db::Recordset novo(m_c);
        // Verifica found this code free, so the select is there to supply the columns for the row
        // added next.
        novo.open(QStringLiteral("Select * from dnvEmpregados where CodigoEmpresa = ? And "
                                 "CodigoEmpregado = ?"),
                  {empresaDestino, empregadoDestino});
        novo.addNew();
        novo.setValue(QStringLiteral("CodigoEmpresa"), empresaDestino);
        novo.setValue(QStringLiteral("CodigoEmpregado"), empregadoDestino);
        for (const char* c : kColunasCopiadas) {
            const QString coluna = QString::fromLatin1(c);
            // The copy has to finish before the origin row is changed further down; otherwise the
            // new row would take over the termination date and cause of this very transfer.
            novo.setValue(coluna, antigo.value(coluna));
            // The admission date is set right after Celular, keeping its place in the column
            // order. It depends on that name being in the list: without it the date would not be
            // set.
            if (coluna == QLatin1String("Celular"))
                novo.setValue(QStringLiteral("DataAdmissao"), text::ymd(p.dataAdmissao));
        }
        // An exempt employee stays exempt in the new company. The program's tables give a
        // new row no default, and a NULL mark would drop the employee from every
        // "DispensaPonto <> 'S'" selection: anything but "S" is written "N".
        const bool dispensado =
            antigo.text(QStringLiteral("DispensaPonto")).trimmed() == QLatin1String("S");
        novo.setValue(QStringLiteral("DispensaPonto"),
                      dispensado ? QStringLiteral("S") : QStringLiteral("N"));
        novo.update();

        antigo.setValue(QStringLiteral("RescisaoDataSaida"), text::ymd(p.dataRescisao));
        // Without a notice date the origin row keeps whatever the column already held; it is not
        // cleared.
        if (p.dataAviso)
            antigo.setValue(QStringLiteral("RescisaoDataAvisoPrevio"),
                            text::ymd(*p.dataAviso));
        antigo.setValue(QStringLiteral("RescisaoCausa"), kCausaTransferencia);
        antigo.update();
        tx.commit();
    } catch (const db::DbError& e) {
        // The database's own description becomes the message, and the return skips the log entries
        // below.
        return e.description;
    }
    // Logged after the commit, so an entry stands for a transfer that took place: "I-" with the
    // key of the inserted row, then "B-" with the key of the terminated one.
    RegistraLog(AcaoTransferencia, QStringLiteral("I-") + ChaveLog({empresaDestino, empregadoDestino}));
    RegistraLog(AcaoTransferencia, QStringLiteral("B-") + ChaveLog({empresaOrigem, empregadoOrigem}));
    return {};
}
