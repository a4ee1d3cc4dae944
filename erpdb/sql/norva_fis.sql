CREATE TABLE IF NOT EXISTS norva_fis.empresa (
    codigo_empresa INTEGER PRIMARY KEY,
    razao_social   TEXT NOT NULL,
    uf             TEXT,
    cidade         TEXT,
    cnpj           TEXT,
    logotipo       BLOB
);

CREATE TABLE IF NOT EXISTS norva_fis.inconsistencia_contabilizacao (
    codigo_empresa INTEGER,
    data           DATE,
    chave          INTEGER,
    especie        TEXT,
    documento      TEXT,
    descricao_erro TEXT
);
