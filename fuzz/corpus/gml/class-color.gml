graph [
  directed 0
  name "color"
  node [
    id 0
    p "(1,2,3,4)"
  ]
  node [
    id 1
  ]
  node [
    id 2
  ]
  node [
    id 3
  ]
  edge [
    source 0
    target 1
    p "(9,9,9,9)"
  ]
  edge [
    source 1
    target 2
  ]
  edge [
    source 3
    target 0
  ]
]
