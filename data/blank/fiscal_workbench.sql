-- Financial-statements database Fiscal Workbench.mdb as installed, before
-- the update utility has run. It belongs to the financial-statements
-- program. Only the tables that an update step extends are laid out here,
-- with their key columns (AssesseeNo and the financial year FY). The update
-- creates BalanceSheetFixedAssests and BalanceSheetAmountDetails itself.

-- Company balance sheet. The update appends its 109 amount columns.
CREATE TABLE CompBalanceSheet (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE
);

-- Company profit and loss account. The update appends its 53 amount
-- columns.
CREATE TABLE CompPLAccount (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE
);
