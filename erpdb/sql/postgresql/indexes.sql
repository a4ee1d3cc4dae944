-- The report walks invoices of a period, then order, items, item lots and boxes.
CREATE INDEX IF NOT EXISTS nota_saida_emissao ON norva_mat.nota_saida (data_emissao, codigo_empresa);
CREATE INDEX IF NOT EXISTS nota_saida_pedido ON norva_mat.nota_saida (sequencial_pedido);
CREATE INDEX IF NOT EXISTS nota_saida_numero ON norva_mat.nota_saida (nota_saida);
CREATE INDEX IF NOT EXISTS nota_saida_cliente ON norva_mat.nota_saida (codigo_cliente, data_emissao);
CREATE INDEX IF NOT EXISTS nota_saida_romaneio ON norva_mat.nota_saida (sequencial_romaneio);
CREATE INDEX IF NOT EXISTS pedido_empresa ON norva_ven.pedido (codigo_empresa, sequencial_romaneio);
CREATE INDEX IF NOT EXISTS pedido_romaneio ON norva_ven.pedido (sequencial_romaneio);
CREATE INDEX IF NOT EXISTS item_pedido_pedido ON norva_ven.item_pedido (sequencial_pedido);
CREATE INDEX IF NOT EXISTS item_pedido_lote_item ON norva_ven.item_pedido_lote (sequencial_item_pedido);
CREATE INDEX IF NOT EXISTS produto_codigo ON norva_ven.produto (codigo_produto);
CREATE INDEX IF NOT EXISTS lote_entrada_item_lote ON norva_pcp.lote_entrada (id_item_pedido_lote);
CREATE INDEX IF NOT EXISTS lote_entrada_caixa ON norva_pcp.lote_entrada (numero_caixa);
