-- The security key of an invoice printed in FS-DA contingency (FORMA_EMISSAO 5): the manifest that
-- carries it names it beside the access key.
ALTER TABLE KAPRO_NFE.NOTA_FISCAL ADD CHAVE_ACESSO_CONTINGENCIA VARCHAR2(36);
