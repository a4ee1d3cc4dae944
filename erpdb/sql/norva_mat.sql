CREATE TABLE IF NOT EXISTS norva_mat.nota_saida (
    sequencial_nota_saida INTEGER PRIMARY KEY,
    codigo_empresa        INTEGER NOT NULL,
    nota_saida            INTEGER,
    serie                 TEXT,
    data_emissao          DATE,
    codigo_cliente        INTEGER,
    sequencial_pedido     INTEGER,
    sequencial_romaneio   INTEGER
);
