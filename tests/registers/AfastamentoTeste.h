/*
 * Prepares a database for leave tests and gives them short helpers to add rows and read columns
 * back. SetUp brings the schema up to date, fills the tables the rows refer to and selects the
 * company; a test then adds employees and their leaves, and may narrow the visible structures.
 * Rows go in by plain SQL and are read back the same way, through the shared connection. The
 * helpers write company 1 as a literal, so they depend on SetUp but not on the current value of
 * gEmpresa.
 */
#pragma once
// The leave register's fixture: company 1 with structure levels of widths 2, 2 and 3 and its
// nodes, the leave reasons, and employees inserted directly.
#include "CadastroTeste.h"
#include "core/ListasPermitidas.h"

class DbAfastamentoBase : public DbCadastroBase {
protected:
    void SetUp() override {
        DbCadastroBase::SetUp();
        // The upgrade creates and fills the eSocial code tables.
        VerificaEstruturaBD(gConexao);
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EOTam2, EOTam3, EOTam4, "
                      "EOTam5, EOTam6) values (1, 'EMPRESA UM', 2, 2, 3, 0, 0, 0)");
        // Codes are cumulative: with widths 2, 2 and 3, "0101001" is 01, then 01, then 001, so the
        // levels end at 2, 4 and 7 characters.
        for (const auto& [codigo, nome] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"01", "DIRETORIA"}, {"0101", "ADM"}, {"0101001", "PESSOAL"},
                 {"02", "FABRICA"}, {"0201", "LINHA"}, {"0201001", "MONTAGEM"}})
            gConexao.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, "
                          "Nome) values (1, ?, ?)",
                          {codigo, nome});
        for (const auto& [codigo, descricao] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"02", "Acidente de Trabalho"}, {"03", "Serviço Militar"},
                 {"04", "Licença Maternidade"}, {"05", "Doença"}})
            gConexao.exec("Insert into dnvSituacaoRAIS (Codigo, Descricao) values (?, ?)",
                          {codigo, descricao});
        gEmpresa = 1;
    }
    static void Empregado(int codigo, const QString& nome, const QString& estrutura,
                          const QString& rescisao = {}) {
        // The situation stays '01' even when a termination date is given; without one the date is
        // stored as NULL, not as empty text.
        gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                      "EstruturaOrganizacional, SituacaoEmpregado, RescisaoDataSaida) values (1, ?, ?, ?, "
                      "'01', ?)",
                      {codigo, nome, estrutura,
                       rescisao.isEmpty() ? QVariant() : QVariant(rescisao)});
    }
    static void Afastamento(int empregado, const QString& saida, const QString& motivo = "05",
                            const QString& retorno = {}, const QString& obs = {}) {
        // Values are bound in column order, so the return date goes before the reason, the reverse
        // of the parameters.
        gConexao.exec("Insert into dnvAfastamentos (CodigoEmpresa, CodigoEmpregado, DataSaida, "
                      "DataRetorno, PrevisaoRetorno, MotivoAfastamento, TipoAfastamento, Observacoes, "
                      "NumeroBeneficio, VTAntecipado) values (1, ?, ?, ?, '', ?, '1', ?, "
                      "'123456789012345', 'N')",
                      {empregado, saida, retorno, motivo, obs});
    }
    // The user sees only the structures of `lista`.
    static void Estruturas(const QString& lista) {
        gEstruturasPermitidas = lista;
        // Takes no argument, so the global list must be set first.
        MontaFiltroEstruturas();
    }
    static QString Coluna(const QString& tabela, const QString& coluna, const QString& onde,
                          const QVariantList& valores) {
        // Only the values are bound; table, column and condition become part of the SQL text.
        return gConexao.scalar("Select " + coluna + " from " + tabela + " where " + onde, valores)
            .toString();
    }
    static QString ColunaEmpregado(int codigo, const QString& coluna) {
        return Coluna("dnvEmpregados", coluna, "CodigoEmpresa = 1 and CodigoEmpregado = ?", {codigo})
            .trimmed();
    }
};
