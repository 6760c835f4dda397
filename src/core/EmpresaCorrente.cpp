/*
 * Copies a company row into a DadosEmpresa and, from that, sets the shared company code, working
 * folder and quick-print target. Each value starts from its general default and is then
 * overwritten by the more specific ones that are filled in.
 */
#include "EmpresaCorrente.h"
#include "Globals.h"
#include "platform/db/Recordset.h"

DadosEmpresa DadosDaEmpresa(const db::Recordset& rs) {
    DadosEmpresa e;
    if (!rs.isOpen() || rs.bof() || rs.eof()) return e;
    e.codigo = static_cast<std::int16_t>(rs.integer(QStringLiteral("Codigo")));
    e.razaoSocial = rs.text(QStringLiteral("RazaoSocial"));
    e.diretorioApontamento = rs.text(QStringLiteral("DiretorioApontamento"));
    e.diretorioImpressaoRapida = rs.text(QStringLiteral("DiretorioImpressaoRapida"));
    return e;
}

void TornaEmpresaCorrente(const DadosEmpresa& empresa) {
    QString geral;
    {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("Select DiretorioImpressaoRapida from dnvParametroGeral"));
        // With no parameter row the general target stays empty, which clears the one in force
        // before.
        if (!rs.eof()) geral = rs.text(QStringLiteral("DiretorioImpressaoRapida"));
    }
    gEmpresa = empresa.codigo;
    gPastaTrabalho = gPastaPrograma;
    gDiretorioImpressaoRapida = geral;
    if (empresa.codigo == 0) return;
    // Only the test trims: a filled value is assigned with its spaces as stored.
    if (!empresa.diretorioImpressaoRapida.trimmed().isEmpty())
        gDiretorioImpressaoRapida = empresa.diretorioImpressaoRapida;
    if (!empresa.diretorioApontamento.trimmed().isEmpty())
        gPastaTrabalho = empresa.diretorioApontamento;
    // Comes last so that the user's folder wins over the company's.
    if (!gPastaPadrao.trimmed().isEmpty()) gPastaTrabalho = gPastaPadrao;
}

QString LegendaEmpresa(const DadosEmpresa& empresa, const QString& separador) {
    if (empresa.codigo == 0) return QStringLiteral("Empresa: ");
    return QStringLiteral("Empresa: ") + QString::number(empresa.codigo) + separador +
           empresa.razaoSocial;
}
