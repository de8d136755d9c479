-- Wealth-tax database LVWTax.mdb as installed, before the update utility has
-- run: the update adds the split address and valuer columns to the asset
-- tables and creates jewellery, PreciousStones and TempPrint itself.
-- Rows are keyed by assessee number and year text (FY, as 2014-2015).

-- Start form: one computation per assessee and year (amount boxes, the
-- Audited flag and the two date boxes, dates kept as the text of the box).
CREATE TABLE NetWealthComputation (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE,
    AssetsValue DOUBLE,
    DeemedAssetsValue DOUBLE,
    TotalAssetValue DOUBLE,
    ExemptedAssets DOUBLE,
    AssetChargeableWTax DOUBLE,
    LessDebt DOUBLE,
    NetWealth DOUBLE,
    RoundedNetWealth DOUBLE,
    TaxableWealth DOUBLE,
    TaxOnNetWealth DOUBLE,
    Audited SMALLINT,
    DueDate VARCHAR(50) COLLATE NOCASE,
    ReturnDate VARCHAR(50) COLLATE NOCASE,
    Interest DOUBLE,
    PrepainTaxInterest DOUBLE,
    BalanceTaxPayable DOUBLE,
    Refund DOUBLE
);

-- Start form: the enclosure grid, one row per line, the figure as typed.
CREATE TABLE Enclosure (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE,
    Description VARCHAR(250) COLLATE NOCASE,
    Figure VARCHAR(50) COLLATE NOCASE
);

-- Start form: the prepaid-tax grid, one row per line, also read by the
-- Form BA screen for its schedule of taxes paid.
CREATE TABLE PrePaidTaxes (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE,
    BankBranchName VARCHAR(250) COLLATE NOCASE,
    BankBranch VARCHAR(250) COLLATE NOCASE,
    BSRCode VARCHAR(50) COLLATE NOCASE,
    DateOfPayment VARCHAR(50) COLLATE NOCASE,
    ChallanSrNo VARCHAR(50) COLLATE NOCASE,
    Amount DOUBLE
);

-- Start-up: network locks written by the launcher of the suite. The
-- wealth-tax program only deletes the rows of its own computer.
CREATE TABLE WTaxAssesseeLocking (
    ComputerName VARCHAR(50) COLLATE NOCASE,
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE
);

-- Asset computation form: house property, one row per property column.
-- Address and City hold the address of the earlier layout. The update
-- adds the split address, survey and valuer columns.
CREATE TABLE [Immovable Property Details] (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE,
    AssetType INTEGER,
    PropertyNo INTEGER,
    TypeOfProperty VARCHAR(250) COLLATE NOCASE,
    Address VARCHAR(250) COLLATE NOCASE,
    City VARCHAR(250) COLLATE NOCASE,
    AnnualRent DOUBLE,
    AnnualValueByLocalAuthority DOUBLE,
    TaxesPaid DOUBLE,
    PropertyConstructedOn VARCHAR(250) COLLATE NOCASE,
    CapitalisedValue DOUBLE,
    CostOfAcquition DOUBLE,
    PremiumAddedRate VARCHAR(50) COLLATE NOCASE,
    PremiumAmountAdded DOUBLE,
    UnearnIncreasePayable DOUBLE,
    NetValueOfProperty DOUBLE,
    DebtOwed DOUBLE,
    NetValue DOUBLE
);

-- Asset computation form: urban land, one row per line with a net amount.
CREATE TABLE [Urban Land] (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE,
    AssetType INTEGER,
    UrbanLandDescription VARCHAR(250) COLLATE NOCASE,
    Address VARCHAR(250) COLLATE NOCASE,
    ValueOfUrbanLand DOUBLE,
    DebtOwed DOUBLE,
    NetAmount DOUBLE
);

-- Asset computation form: movable property, one row per item row (SrNo).
CREATE TABLE [Movable Property Details] (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE,
    AssetType INTEGER,
    SrNo INTEGER,
    MovableDesc VARCHAR(250) COLLATE NOCASE,
    MovableValue DOUBLE,
    DebtOwed DOUBLE,
    NetAmount DOUBLE
);

-- Asset computation form: interest in firms or associations. The update
-- appends PANOfFirm and AddressOfFirm.
CREATE TABLE InterestInFirmOrAOP (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE,
    AssetType INTEGER,
    NameAddressofFirm VARCHAR(250) COLLATE NOCASE,
    NameOfPartner VARCHAR(250) COLLATE NOCASE,
    ProfitSharingRatio DOUBLE,
    ValueOfInterest DOUBLE,
    DebtOwed DOUBLE,
    NetAmount DOUBLE
);

-- Asset computation form: the totals strip, one summary row per asset kind.
CREATE TABLE [Asset Details] (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE,
    AssetType INTEGER,
    ImmovablePropertyDebtOwed DOUBLE,
    NetImmovableProperty DOUBLE,
    NetUrbanLand DOUBLE,
    NetMovableProperty DOUBLE,
    NetInterestInFirm DOUBLE,
    NetBusinessAssets DOUBLE,
    TotalNetAsset DOUBLE
);

-- Asset computation form: the annual-rent working of a property.
CREATE TABLE [Annual Rent] (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE,
    AssetType INTEGER,
    PropertyNo INTEGER,
    RecievableRent DOUBLE,
    TaxesBorneByTenant DOUBLE,
    RepairByTenant SMALLINT,
    DepositAccepted DOUBLE,
    AmtDepositedformonths DOUBLE,
    RecievedAMTforLeaseProperty DOUBLE,
    BenefitFromTenantToOwner DOUBLE
);

-- Asset computation form: the unbuilt-area working of a property.
CREATE TABLE [Unbuilt Area] (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE,
    AssetType INTEGER,
    PropertyNo INTEGER,
    AggregateAreaOfPlot DOUBLE,
    BuiltUpAreaOfPlot DOUBLE,
    CalculatedPercentage DOUBLE
);

-- Business-assets schedule, one row per stored line (AssetType always 1).
CREATE TABLE BusinessAsset (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE,
    AssetType INTEGER,
    AssetName VARCHAR(250) COLLATE NOCASE,
    BalanceSheetAmount DOUBLE,
    IndividualAssetValuaton DOUBLE,
    ValueTobeTaken DOUBLE
);

-- Deemed-assets schedule, also read by the Form BA screen. The update
-- appends PANOther.
CREATE TABLE DeemedAssetDetails (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE,
    DeemedAssetDetails VARCHAR(250) COLLATE NOCASE,
    TypeOfAsset VARCHAR(50) COLLATE NOCASE,
    NameofOtherPerson VARCHAR(50) COLLATE NOCASE,
    Relationship VARCHAR(50) COLLATE NOCASE,
    DeemedAssetValue DOUBLE,
    DebtOwed DOUBLE,
    NetAmount DOUBLE
);

-- Assets-claimed-exempt schedule, also read by the Form BA screen.
CREATE TABLE AssetUnderExemption (
    AssesseeNo INTEGER,
    FY VARCHAR(10) COLLATE NOCASE,
    ExemptedAssetDesc VARCHAR(250) COLLATE NOCASE,
    ExemptedAmount DOUBLE,
    DebtOwed DOUBLE,
    NetAmount DOUBLE,
    ResonsForClaim VARCHAR(250) COLLATE NOCASE
);

-- Form BA save of the earlier edition: the header row of the return (AY
-- holds the command-line year, the 1/2 columns hold 1 for ticked and 2
-- otherwise).
CREATE TABLE [Form BA] (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE,
    AddResi SMALLINT,
    Address1 VARCHAR(250) COLLATE NOCASE,
    Address2 VARCHAR(250) COLLATE NOCASE,
    Address3 VARCHAR(250) COLLATE NOCASE,
    Address4 VARCHAR(250) COLLATE NOCASE,
    Pin VARCHAR(50) COLLATE NOCASE,
    Telephone VARCHAR(50) COLLATE NOCASE,
    Fax VARCHAR(50) COLLATE NOCASE,
    ChangeInAdd SMALLINT,
    ResAddrChange SMALLINT,
    Ward VARCHAR(250) COLLATE NOCASE,
    OldWard VARCHAR(250) COLLATE NOCASE,
    ValuationDate VARCHAR(50) COLLATE NOCASE,
    ReturnType SMALLINT,
    ReturnTypeSection VARCHAR(50) COLLATE NOCASE,
    ReceiptNo VARCHAR(50) COLLATE NOCASE,
    OriFillDate VARCHAR(50) COLLATE NOCASE,
    FirstReturn SMALLINT,
    AssessedToIT SMALLINT,
    AggImmovableProperty DOUBLE,
    AggMovableProperty DOUBLE,
    InducibleNetWealth DOUBLE,
    AggValueOfInterest DOUBLE,
    NetWealth DOUBLE,
    NetZizaraZez DOUBLE,
    LateFilingInterest DOUBLE,
    TotalTaxAndInterest DOUBLE,
    BalanceTaxAndInterest DOUBLE,
    RefundAmount DOUBLE,
    VerificationName VARCHAR(250) COLLATE NOCASE,
    VerificationFather VARCHAR(250) COLLATE NOCASE,
    VerificationValuationDate VARCHAR(50) COLLATE NOCASE,
    VerificationAY VARCHAR(50) COLLATE NOCASE,
    VerificationCapacity VARCHAR(250) COLLATE NOCASE,
    VerificationDate VARCHAR(50) COLLATE NOCASE,
    VerificationPlace VARCHAR(250) COLLATE NOCASE
);

-- Form BA save of the earlier edition: prepaid-tax lines with an amount.
CREATE TABLE [Form BA PrepaidTax] (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE,
    [Date] VARCHAR(50) COLLATE NOCASE,
    BankBranchName VARCHAR(250) COLLATE NOCASE,
    BSRCode VARCHAR(50) COLLATE NOCASE,
    Amount DOUBLE
);

-- Form BA save of the earlier edition: documents lines.
CREATE TABLE [Form BA Documents] (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE,
    DocuDesc VARCHAR(250) COLLATE NOCASE,
    InFigure DOUBLE
);
